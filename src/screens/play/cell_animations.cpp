/*
 * Turns changes in per-cell counters into timed keyframe tracks and samples them for a frame.
 * update() compares the counters with the values last seen and stamps a start time on the cell;
 * values() feeds the time since that stamp through the matching track. One deadline shared by the
 * 81 cells tells when the last track ends, so a start has to extend it.
 */
#include "screens/play/cell_animations.h"

#include "screens/play/keyframes.h"

#include <algorithm>

namespace screens::play {

namespace {

// A list shorter than the board reads as 0 for the cells it lacks.
int at(const std::vector<int> &values, int cell)
{
    return cell < int(values.size()) ? values[cell] : 0;
}

std::vector<int> sized(const std::vector<int> &values)
{
    std::vector<int> copy = values;
    copy.resize(81, 0);
    return copy;
}

} // namespace

void CellAnimations::reset(const Triggers &triggers)
{
    m_entry = sized(triggers.entry);
    m_pulse = sized(triggers.pulse);
    m_shake = sized(triggers.shake);
    m_cells = {};
    m_runningUntil = 0;
}

void CellAnimations::update(const Triggers &triggers, bool reduceMotion, double now)
{
    for (int i = 0; i < 81; ++i) {
        Cell &cell = m_cells[i];
        const int digit = triggers.digits[i];
        // A drop counts as a change too: going from 3 to 0 stops the running track and starts
        // none. The new value is stored either way, so a change skipped under reduce motion
        // doesn't play later.
        if (const int entry = at(triggers.entry, i); entry != m_entry[i]) {
            m_entry[i] = entry;
            cell.entryStart.reset();
            if (entry >= 1 && digit != 0 && !reduceMotion) {
                cell.entryStart = now;
                extend(now + entryPopTrack().duration());
            }
        }
        if (const int pulse = at(triggers.pulse, i); pulse != m_pulse[i]) {
            m_pulse[i] = pulse;
            const auto delay = triggers.ripple.delays.find(i);
            // Kept in the cell because values() rebuilds the track from delay and strength on
            // later frames.
            cell.delay = delay == triggers.ripple.delays.end() ? 0 : delay->second;
            cell.strength = triggers.ripple.strength;
            cell.pulseStart.reset();
            cell.flashStart.reset();
            if (pulse >= 1 && !reduceMotion) {
                // An empty cell has no content to scale but can still flash.
                if (digit != 0) {
                    cell.pulseStart = now;
                    extend(now + contentPulseTrack(cell.delay).duration());
                }
                if (cell.strength > 0) {
                    cell.flashStart = now;
                    extend(now + fillPulseTrack(cell.delay, cell.strength).duration());
                }
            }
        }
        if (const int shake = at(triggers.shake, i); shake != m_shake[i]) {
            m_shake[i] = shake;
            cell.shakeStart.reset();
            if (shake >= 1 && !reduceMotion) {
                cell.shakeStart = now;
                extend(now + shakeTrack().duration());
            }
        }
    }
}

CellAnimations::Values CellAnimations::values(int index, double now) const
{
    Values values;
    if (now >= m_runningUntil)
        return values;
    const Cell &cell = m_cells[index];
    if (cell.entryStart)
        values.scale *= entryPopTrack().value(now - *cell.entryStart);
    if (cell.pulseStart)
        values.scale *= contentPulseTrack(cell.delay).value(now - *cell.pulseStart);
    if (cell.shakeStart)
        values.offset = shakeTrack().value(now - *cell.shakeStart);
    if (cell.flashStart)
        values.flash = fillPulseTrack(cell.delay, cell.strength).value(now - *cell.flashStart);
    return values;
}

void CellAnimations::extend(double until)
{
    // A short track must not cut a longer one: a deadline of 10.8 stays when a new track ends at
    // 10.3.
    m_runningUntil = std::max(m_runningUntil, until);
}

} // namespace screens::play
