/*
 * Decides which catalogue stickers the sticker book lists and turns filters into text and back.
 * visibleStickers passes each sticker's ownership to keeps, and parsing goes through
 * allStickerFilters and rawValue, so each name is written once.
 */
#include "screens/me/sticker_filter.h"

namespace me {

const QList<StickerFilter> &allStickerFilters()
{
    static const QList<StickerFilter> all { StickerFilter::all, StickerFilter::unlocked,
        StickerFilter::locked, StickerFilter::holo };
    return all;
}

QString rawValue(StickerFilter filter)
{
    switch (filter) {
    case StickerFilter::all:
        return QStringLiteral("All");
    case StickerFilter::unlocked:
        return QStringLiteral("Unlocked");
    case StickerFilter::locked:
        return QStringLiteral("Locked");
    case StickerFilter::holo:
        return QStringLiteral("Holo");
    }
    return {};
}

std::optional<StickerFilter> stickerFilterFromRawValue(QStringView raw)
{
    // A filter missing from allStickerFilters would not be found here, even with a name in
    // rawValue.
    for (const StickerFilter filter : allStickerFilters())
        if (rawValue(filter) == raw)
            return filter;
    return std::nullopt;
}

bool keeps(StickerFilter filter, const core::Sticker &sticker, bool owned)
{
    switch (filter) {
    case StickerFilter::all:
        return true;
    case StickerFilter::unlocked:
        return owned;
    case StickerFilter::locked:
        return !owned;
    case StickerFilter::holo:
        return sticker.rarity == core::Sticker::Rarity::holo;
    }
    return false;
}

QList<core::Sticker> visibleStickers(
    StickerFilter filter, const std::function<bool(const QString &id)> &owns)
{
    QList<core::Sticker> visible;
    // owns is called once for every sticker, even under filters that ignore ownership, so it must
    // not be an empty function.
    for (const core::Sticker &sticker : core::StickerCatalog::all())
        if (keeps(filter, sticker, owns(sticker.id)))
            visible.append(sticker);
    return visible;
}

} // namespace me
