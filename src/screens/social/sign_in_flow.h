#pragma once

#include <QString>

#include <QCoroTask>

namespace core {
class ProfileStore;
}
namespace game {
class SudokuStore;
}
namespace online {
class Account;
}

namespace social {

// Creates an account (creating) or signs in with the name and password as given, then brings
// this device's look and the account's together and lets the store synchronise. A created
// account drops the local look's photo version, which names an earlier account's photo. Throws
// what the registration or sign-in threw, and then nothing else has happened; every later failure
// is swallowed. account, profile and store outlive the task (the application's shared objects).
QCoro::Task<> signInAndReconcile(online::Account &account, core::ProfileStore &profile,
    game::SudokuStore &store, bool creating, QString username, QString password);

// Uploads the local photo, if there is one, and keeps the version the service gave it in the
// local look. A failed upload changes nothing.
QCoro::Task<> uploadLocalPhoto(online::Account &account, core::ProfileStore &profile);

// After a sign-in: an account still wearing a new account's look takes this device's photo and
// look; otherwise this device takes the account's look, and drops its own photo when the account
// has one. Failures of the service are swallowed.
QCoro::Task<> reconcileLook(online::Account &account, core::ProfileStore &profile);

} // namespace social
