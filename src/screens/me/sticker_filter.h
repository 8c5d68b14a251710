#pragma once

#include "core/sticker.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

namespace me {

// The sticker book's filter over the catalogue, in the order of its control.
enum class StickerFilter { all, unlocked, locked, holo };

// Every filter, in the control's order.
const QList<StickerFilter> &allStickerFilters();
// "All", "Unlocked", "Locked", "Holo": also the segment labels.
QString rawValue(StickerFilter filter);
// The filter whose raw value is exactly raw (case-sensitive); absent for any other text.
std::optional<StickerFilter> stickerFilterFromRawValue(QStringView raw);

// Whether filter keeps a sticker the player owns or not.
bool keeps(StickerFilter filter, const core::Sticker &sticker, bool owned);
// The catalogue stickers filter keeps, in catalogue order; owns tells ownership by id.
QList<core::Sticker> visibleStickers(
    StickerFilter filter, const std::function<bool(const QString &id)> &owns);

} // namespace me
