#pragma once
// Who is signed in, at which bank and installation: the one record the data module keeps for the
// console's session (forms reach its fields through frmData under their usual names), and the
// session secret the server gave at sign-in.
//
// The secret lives only here, in memory: never in a file, a log or a message. Every connection the
// console opens after sign-in presents it first (presentSession, through the connection settings'
// onConnect), so the server knows the connection belongs to the signed-in user.
#include "platform/base/Db.h"

#include <QDate>
#include <QString>

#include <memory>
#include <algorithm>
#include <mutex>
#include <string>

namespace gvb {

// The session secret, shared with the settings of every connection the console opens (a worker
// thread's included), so it is read under a lock.
class SessionKey {
public:
    void set(std::string secret);
    void clear();
    bool held() const;
    std::string value() const;

private:
    mutable std::mutex mutex_;
    std::string secret_;
};

struct Session {
    // Installation and database
    QString BDBASEDATO;   // the database's name
    QString BDBANCA;      // the bank that signs in ("rrrr" on a console shared by sub-banks)
    QString BDID;         // the installation token
    QString BMONEDA;
    QString HOST, IP;
    QString BDFECHA;
    QString PAIS;
    QString Directorio;   // the working directory at start
    QString version;      // the program's version as the sign-in form shows it
    // The signed-in user and bank
    QString NombreBanca;
    QString cheuser2;     // the user's login
    QString sicrea;
    QString monlote;
    QString zzmocoage;
    QString padre;
    QString Tipo;         // "B" head bank, "R" sub-bank
    QString Nivel;        // the rights string (gvb::rights)
    QString Superusu;     // "1" for a super user
    QDate dias;
    QDate dias_cargo;
    QString lacla;        // the password typed at sign-in: the lock form compares with it
    QString idajus;
    int modipago = 0;
    QString formato;
    int decimal = 0;
    bool Z0si = false;
    // The server's secret of this sign-in (empty before and after).
    std::shared_ptr<SessionKey> key = std::make_shared<SessionKey>();
};

// Presents the secret on a connection just opened: SELECT b_sesion_presenta(<secret>), the secret
// quoted by the connection's own escaping. Nothing is run while no secret is held. A statement that
// fails is returned as the error (the opening fails with it); a secret the server no longer accepts
// (ended, expired) leaves the connection open without a session, where reads work and every
// writing routine refuses with the server's words.
db::Error presentSession(db::Connection& connection, const SessionKey& key);

}  // namespace gvb
