#include "core/base/Session.h"

namespace gvb {

void SessionKey::set(std::string secret) {
    std::lock_guard lock(mutex_);
    secret_ = std::move(secret);
}

void SessionKey::clear() {
    std::lock_guard lock(mutex_);
    // Overwritten before it is released, so the secret does not linger in freed memory.
    std::fill(secret_.begin(), secret_.end(), '\0');
    secret_.clear();
}

bool SessionKey::held() const {
    std::lock_guard lock(mutex_);
    return !secret_.empty();
}

std::string SessionKey::value() const {
    std::lock_guard lock(mutex_);
    return secret_;
}

db::Error presentSession(db::Connection& connection, const SessionKey& key) {
    const std::string secret = key.value();
    if (secret.empty()) return {};
    std::vector<db::ResultSet> rs;
    if (!connection.execute("SELECT b_sesion_presenta(" + connection.quote(secret) + ") AS ok", &rs))
        return connection.lastError();
    // An answer of 0 (the session expired or ended) leaves the connection usable for reading;
    // every writing routine refuses on it with the server's own words.
    return {};
}

}  // namespace gvb
