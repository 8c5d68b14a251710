#pragma once

#include "screens/me/avatar_photo.h"
#include "screens/me/profile_editor_model.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace testing_me {

// A photo preparation the test holds on the pool: each call waits until release(), then prepares
// the photo as the editor does, or gives nothing when made to fail. One that heeds stops also
// ends, with nothing, as soon as its stop is requested; one that does not stands for a decode
// that cannot be cut short. Released when it goes, so no pool thread is left waiting on it.
class HeldPreparation
{
public:
    enum class Stops { heeded, ignored };

    explicit HeldPreparation(Stops stops = Stops::heeded, bool fails = false)
        : m_state(std::make_shared<State>())
    {
        m_state->heedsStops = stops == Stops::heeded;
        m_state->fails = fails;
    }
    ~HeldPreparation() { release(); }
    HeldPreparation(const HeldPreparation &) = delete;
    HeldPreparation &operator=(const HeldPreparation &) = delete;

    me::ProfileEditorModel::PhotoPreparation preparation() const
    {
        return [state = m_state](
                   const QByteArray &bytes, std::stop_token stop) -> std::optional<QByteArray> {
            {
                std::unique_lock lock(state->mutex);
                ++state->started;
                if (state->heedsStops)
                    state->changed.wait(lock, stop, [&] { return state->released; });
                else
                    state->changed.wait(lock, [&] { return state->released; });
                if (stop.stop_requested())
                    ++state->stopped;
            }
            if (state->fails || (state->heedsStops && stop.stop_requested()))
                return std::nullopt;
            return me::squareAvatarJPEG(bytes, me::avatarPhotoBudget, me::avatarPhotoSide);
        };
    }
    void release()
    {
        {
            const std::lock_guard lock(m_state->mutex);
            m_state->released = true;
        }
        m_state->changed.notify_all();
    }
    // Calls that have begun.
    int started() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->started;
    }
    // Calls that saw their stop requested when they stopped waiting.
    int stopped() const
    {
        const std::lock_guard lock(m_state->mutex);
        return m_state->stopped;
    }

private:
    struct State
    {
        std::mutex mutex;
        std::condition_variable_any changed;
        bool released = false;
        bool heedsStops = true;
        bool fails = false;
        int started = 0;
        int stopped = 0;
    };
    std::shared_ptr<State> m_state;
};

} // namespace testing_me
