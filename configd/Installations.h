#pragma once
// The consoles the service knows, in the installations table: the answer for a machine that
// identified itself, registering a machine seen for the first time as pending.
#include "platform/base/Exchange.h"

#include <optional>
#include <string>

namespace gvb::db {
class Connection;
}

namespace gvb::configd {

// The status for a machine whose token is registered with another machine identity.
inline constexpr std::string_view kStatusUnrecognised = "Equipo no reconocido";
// The status for a new machine while the limits of pending installations are reached.
inline constexpr std::string_view kStatusRegistrationClosed = "Registro no disponible, intente mas tarde";

// How many machines may wait for the bank's authorisation.
struct PendingLimits {
    unsigned perAddressHour = 10;   // registered from one client address within the last hour
    unsigned total = 200;           // pending at once, whoever registered them (the oldest give way)
    unsigned expiryHours = 48;      // a pending row older than this is deleted
};

struct Decision {
    bool authorised = false;   // status "VALIDO": the account goes into the record
    std::string status;        // "VALIDO", the confirmation code, or kStatusUnrecognised
    std::string bank;          // the bank code of an authorised machine
    std::string note;          // for the log (no secret)
    bool refused = false;      // nothing was registered: the log line counts as a refusal
};

// The database account of an installation: "gvbi_" and 24 hexadecimal digits, and a password of 64.
inline constexpr std::size_t kAccountNameLength = 29;
inline constexpr std::size_t kAccountPasswordLength = 64;

struct Account {
    std::string user, password;
};

// Looks the machine up by its token: an authorised row with the same identity and a bank code is
// "VALIDO" (only its last access and the address it came from, origin, are brought up to date:
// what the machine says of itself never changes an authorised row); a pending or revoked row
// answers its confirmation code; an unknown token (or one whose pending row has expired) is
// registered as pending with a new code, unless origin has registered limits.perAddressHour
// machines in the last hour: then it is answered kStatusRegistrationClosed and nothing is stored.
// When limits.total machines are pending already, the oldest pending rows give way to it: they are
// marked 'X' (no longer pending, no code) and kept for an hour, while they count among their
// address's registrations; a machine whose row gave way is registered anew at its next start. Pending rows older than limits.expiryHours are
// deleted on the way. Registrations are serialised by a lock on the database server, so the limits
// hold for sessions running at once, in one service or several.
std::optional<Decision> decide(db::Connection& conn, const exchange::IdentityFields& machine, const std::string& origin,
                               const PendingLimits& limits, std::string* error);

// The bank's act of authorising an installation for a bank code ("rrrr" for a console shared by
// sub-banks): its row is created, or brought up to date with this identity, as authorised.
bool authorise(db::Connection& conn, const exchange::IdentityFields& machine, const std::string& bank,
               std::string* error);

// The database account of the authorised installation of this token, made (or brought up to date)
// by the administrator's routine b_instalacion_cuenta, which names it after the installation and
// gives it the console role only. Its password is derived from the service's account key and the
// token, so every exchange of the installation hands out the same one.
std::optional<Account> installationAccount(db::Connection& conn, const std::string& token, const std::string& key,
                                           std::string* error);

// Drops the accounts of installations that are no longer authorised and ends their connections
// (b_instalacion_cuentas_depura); *dropped: how many.
bool dropAccountsOfWithdrawn(db::Connection& conn, int* dropped, std::string* error);

// A new confirmation code: eight characters without look-alikes, as "XXXX-XXXX".
std::string newConfirmationCode();

}  // namespace gvb::configd
