/*
 * Folds two desktop portal settings into one flag and signals when it flips. Reads and change
 * notices both only fill the two optionals; refresh() alone derives the flag from them.
 */
#include "ui/system_reduce_motion.h"

namespace ui {

namespace {

const QString appearanceGroup = PortalSettings::appearanceGroup();
const QString motionKey = QStringLiteral("reduced-motion");
// The portals of GNOME and GTK pass on the desktop's own settings under their schema names.
const QString gnomeGroup = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

} // namespace

SystemReduceMotion::SystemReduceMotion(QObject *parent, const QString &service)
    : QObject(parent)
    , m_portal(service, { { appearanceGroup, motionKey }, { gnomeGroup, animationsKey } })
{
    // Connected before the first read, so a change that arrives while the answer is pending is
    // still handled.
    connect(&m_portal, &PortalSettings::settingChanged, this, &SystemReduceMotion::settingChanged);
    connect(&m_portal, &PortalSettings::mayHaveChanged, this, &SystemReduceMotion::readPortal);
    readPortal();
}

void SystemReduceMotion::readPortal()
{
    m_portal.read(appearanceGroup, motionKey, [this](std::optional<QVariant> value) {
        if (value) {
            m_reducedMotion = value->toUInt() == 1;
            refresh();
            return;
        }
        // An older portal: the desktop's animation switch stands in.
        m_reducedMotion.reset();
        m_portal.read(gnomeGroup, animationsKey, [this](std::optional<QVariant> value) {
            // Cleared first, so a read without a value leaves no preference instead of an old one.
            m_animations.reset();
            if (value)
                m_animations = value->toBool();
            refresh();
        });
    });
}

void SystemReduceMotion::settingChanged(
    const QString &group, const QString &key, const QVariant &value)
{
    if (group == appearanceGroup && key == motionKey)
        m_reducedMotion = value.toUInt() == 1;
    else if (group == gnomeGroup && key == animationsKey)
        m_animations = value.toBool();
    else
        return;
    refresh();
}

void SystemReduceMotion::refresh()
{
    // The appearance key wins whenever it is present: 0 there gives false even with animations
    // off. An empty m_animations does not equal false, so an unread switch gives false too.
    const bool next = m_reducedMotion ? *m_reducedMotion : m_animations == false;
    if (next == m_current)
        return;
    m_current = next;
    Q_EMIT reduceMotionChanged(next);
}

} // namespace ui
