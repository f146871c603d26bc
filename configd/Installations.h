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

struct Decision {
    bool authorised = false;   // status "VALIDO": the account goes into the record
    std::string status;        // "VALIDO", the confirmation code, or kStatusUnrecognised
    std::string bank;          // the bank code of an authorised machine
    std::string note;          // for the log (no secret)
};

// Looks the machine up by its token: an authorised row with the same identity and a bank code is
// "VALIDO" (its last access, address and host name are brought up to date); a pending or revoked
// row answers its confirmation code; an unknown token is registered as pending with a new code.
std::optional<Decision> decide(db::Connection& conn, const exchange::IdentityFields& machine, std::string* error);

// The bank's act of authorising an installation for a bank code ("rrrr" for a console shared by
// sub-banks): its row is created, or brought up to date with this identity, as authorised.
bool authorise(db::Connection& conn, const exchange::IdentityFields& machine, const std::string& bank,
               std::string* error);

// A new confirmation code: eight characters without look-alikes, as "XXXX-XXXX".
std::string newConfirmationCode();

}  // namespace gvb::configd
