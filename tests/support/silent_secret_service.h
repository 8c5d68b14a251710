#pragma once

#include "fake_secret_service.h"

namespace tavo_test {

// A Secret Service that takes every call and answers none, as a keyring does while it waits on
// an unlock prompt that no one answers. A caller that gave up on a call (libsecret's own time
// limit) goes on to the next, so one call taken means the first is still waited for.
class SilentSecretService : public FakeSecretService
{
public:
    SilentSecretService() { hold(); }
};

} // namespace tavo_test
