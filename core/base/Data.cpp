#include "core/base/Data.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cmath>

TfrmData* frmData = nullptr;

QString TfrmData::moneyMask() { return frmData ? frmData->formato : QString(); }

namespace {

// Settings that cannot work (no certificate authority, no TLS): a configuration error of its own,
// never mistaken for a lost connection.
gvb::db::Error configurationError(const std::string& what) {
    return {gvb::db::Error::kConfigurationError, "HY000", "configuracion de la conexion: " + what};
}

}  // namespace

TfrmData::TfrmData(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmData"));
    auto make = [this](const char* name) {
        owned_.push_back(std::make_unique<gvb::Query>(&Loteria, QString::fromLatin1(name)));
        return owned_.back().get();
    };
    auto table = [this](const char* table, const char* name) {
        auto t = std::make_unique<gvb::Table>(&Loteria, QString::fromLatin1(table), QString::fromLatin1(name));
        auto* raw = t.get();
        owned_.push_back(std::move(t));
        return raw;
    };
    SQL = make("SQL");
    SQL1 = make("SQL1");
    Query = make("Query");
    Query1 = make("Query1");
    Query2 = make("Query2");
    Query9 = make("Query9");
    audit_ = make("Auditoria");
    Prestamo = table("prestamos_agencia", "Prestamo");
    Datos_Banca = table("datos_banca", "Datos_Banca");
    Directorio = QDir::currentPath();
    if (!frmData) frmData = this;
}

TfrmData::~TfrmData() {
    endSession();
    if (frmData == this) frmData = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Connection

void TfrmData::setConnection(const QString& host, const QString& user, const QString& password,
                             const QString& database) {
    const QString dir = QDir::currentPath();
    QSettings ini(QDir(dir).filePath(QStringLiteral("console.ini")), QSettings::IniFormat);
    gvb::db::ConnectParams p;
    p.host = host.trimmed().toStdString();
    p.port = ini.value(QStringLiteral("database/port"), 3306).toUInt();
    p.user = user.toStdString();
    p.password = password.toStdString();
    p.database = database.toStdString();
    const QString ca = ini.value(QStringLiteral("database/ca_file")).toString().trimmed();
    if (!ca.isEmpty()) p.caFile = QDir::cleanPath(QDir(dir).absoluteFilePath(ca)).toStdString();
    p.tls = true;
    p.compress = true;
    BDBASEDATO = database;
    setConnectParams(p);
}

void TfrmData::setConnectParams(const gvb::db::ConnectParams& params) {
    // The server is always verified: no certificate authority, no connection.
    configError_.clear();
    if (!params.socket.empty() || !params.tls)
        configError_ = "the database connection must use TLS over the network";
    else if (params.caFile.empty())
        configError_ = "no certificate authority for the database ([database] ca_file in console.ini)";
    else if (!QFileInfo(QString::fromStdString(params.caFile)).isReadable())
        configError_ = "the certificate authority file cannot be read: " + params.caFile;
    if (configError_.empty()) {
        auto p = params;
        p.compress = true;   // the console's connection always runs compressed
        // Every connection opened with these settings (Loteria again, a worker's own, a timer's)
        // presents the signed-in session before anything else.
        p.onConnect = [key = session.key](gvb::db::Connection& c) { return gvb::presentSession(c, *key); };
        Loteria.close();
        Loteria.configure(p);
    } else {
        Loteria.unconfigure();
    }
}

bool TfrmData::AbrirConexion() {
    Loteria.close();
    if (!configError_.empty()) {
        lastError_ = configurationError(configError_);
        return false;
    }
    if (!Loteria.open()) {
        lastError_ = Loteria.lastError();
        return false;
    }
    return true;
}

bool TfrmData::reopen(gvb::db::Connection* c) {
    if (c == &Loteria) return AbrirConexion();
    c->close();
    if (!c->open()) {
        lastError_ = c->lastError();
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Runners

bool TfrmData::runWithRetry(gvb::Query* q, bool restartTimer) {
    lastError_ = {};
    // A connection the server dropped while idle is reopened by the query before it sends the
    // statement, so the first run happens on a live connection.
    if (q->run()) {
        if (restartTimer) Q_EMIT inactivityRestart();
        return true;
    }
    // Run again on a fresh connection only what cannot run twice: a statement the client could not
    // send, or one that only reads. A write whose answer was lost may have run: it is reported.
    gvb::db::Connection* c = q->connection();
    const bool again = q->lastError().notSent() || (q->readsOnly() && !q->lastError().isConfiguration() &&
                                                    q->lastError().sqlstate != "45000");
    if (c && again && reopen(c) && q->run()) {
        lastError_ = {};
        if (restartTimer) Q_EMIT inactivityRestart();
        return true;
    }
    if (lastError_.empty()) lastError_ = q->lastError();
    lastError_ = gvb::lockConflictAsText(lastError_);
    q->Close();
    return false;
}

bool TfrmData::Ejecutar(gvb::Query* q) { return runWithRetry(q, true); }

bool TfrmData::Ejecutar2(gvb::Query* q) { return runWithRetry(q, false); }

bool TfrmData::Llamar(gvb::Query* q) { return run(gvb::Retry::Write, q).ok(); }

gvb::Outcome TfrmData::run(gvb::Retry retry, gvb::Query* q, bool oneTransaction) {
    using Kind = gvb::Outcome::Kind;
    lastError_ = {};
    auto done = [&]() {
        if (retry != gvb::Retry::Quiet) Q_EMIT inactivityRestart();
        return gvb::Outcome(Kind::Ok, q, {});
    };
    // A connection the server dropped while idle is reopened by the query before it sends the
    // statement, so the one run happens on a live connection.
    if (q->run()) return done();
    // A deadlock undid the whole transaction: a read, or a write that is one transaction, runs again
    // (a bounded number of times). Anything else that may have reached the server is not sent twice.
    for (int again = 0; again < kLockRetries && q->lastError().number == gvb::db::Error::kDeadlock &&
                        (retry != gvb::Retry::Write || oneTransaction);
         ++again) {
        q->Close();
        if (q->run()) return done();
    }
    // A write runs again only when the client could not send it; anything that may have reached
    // the server (an answer lost on the way back included) is not, so nothing runs twice. A read
    // runs again after any lost connection.
    const gvb::db::Error& e = q->lastError();
    const bool again = e.notSent() || (retry != gvb::Retry::Write && e.isConnectionLoss());
    gvb::db::Connection* c = q->connection();
    if (c && again && reopen(c) && q->run()) return done();
    if (lastError_.empty()) lastError_ = q->lastError();
    lastError_ = gvb::lockConflictAsText(lastError_);
    q->Close();
    return gvb::Outcome(lastError_.sqlstate == "45000" ? Kind::Refused : Kind::Failed, q, lastError_);
}

gvb::Outcome TfrmData::call(gvb::Retry retry, gvb::Query* q, const QString& procedure, const gvb::SqlArgs& args) {
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(gvb::callText(procedure, args, [this](const QString& v) { return Q(v); }));
    return run(retry, q);
}

gvb::Outcome TfrmData::function(gvb::Retry retry, gvb::Query* q, const QString& function, const gvb::SqlArgs& args,
                                const QString& alias) {
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(gvb::functionText(function, args, alias, [this](const QString& v) { return Q(v); }));
    return run(retry, q, true);
}

gvb::Outcome TfrmData::select(gvb::Retry retry, gvb::Query* q, const QString& statement) {
    q->Close();
    q->SQL.Clear();
    q->SQL.Add(statement);
    return run(retry, q);
}

// ---------------------------------------------------------------------------------------------
// Audit and session

void TfrmData::audit(const QString& text) {
    audit_->Close();
    audit_->SQL.Clear();
    audit_->SQL.Add(gvb::callText(QStringLiteral("aud"), {QString(), BDBANCA, cheuser2, text},
                                  [this](const QString& v) { return Q(v); }));
    audit_->ExecSQL();
    audit_->Close();
}

bool TfrmData::takeSessionSecret() {
    session.key->clear();   // the secret of an earlier sign-in is over
    gvb::Query q(&Loteria);
    q.SQL.Add(QStringLiteral("SELECT b_sesion_secreto() AS secreto"));
    if (!q.run() || q.IsEmpty()) {
        lastError_ = q.lastError();
        return false;
    }
    const std::string secret = q.FieldByName(QStringLiteral("secreto")).AsString().toStdString();
    q.Close();
    if (secret.empty()) return false;
    session.key->set(secret);
    return true;
}

void TfrmData::endSession() {
    if (!session.key->held()) return;
    session.key->clear();
    if (!Loteria.isOpen() || Loteria.goneWhileIdle()) return;   // nothing to end on this side
    Loteria.execute("CALL b_sesion_fin()");
}

// ---------------------------------------------------------------------------------------------
// Quoting

QString TfrmData::Q(const QString& value) const {
    return QLatin1Char('\'') + QString::fromStdString(Loteria.escape(value.toStdString())) + QLatin1Char('\'');
}

QString TfrmData::Q(double value) const { return Q(gvb::sqlNumber(value)); }

QString TfrmData::Q(const gvb::Decimal& value) const { return Q(QString::fromStdString(value.toString())); }

QString TfrmData::Q(const QDate& value) const { return Q(value.toString(QStringLiteral("yyyy-MM-dd"))); }

// ---------------------------------------------------------------------------------------------
// Server clock

void TfrmData::ASTime() {
    SQL->Close();
    SQL->SQL.Clear();
    SQL->SQL.Add(QStringLiteral("select time_format(curtime(),") + Q(QStringLiteral("%H:%i:%s")) +
                 QStringLiteral(") as hora "));
    SQL->Open();
    const QString h = SQL->FieldByName(QStringLiteral("hora")).AsString();
    SQL->Close();
    SHora = h.mid(0, 2).toInt();
    SMin = h.mid(3, 2).toInt();
    SSeg = h.mid(6, 2).toInt();
    sTimeRead_.start();
}

void TfrmData::ASDate() {
    SQL->Close();
    SQL->SQL.Clear();
    SQL->SQL.Add(QStringLiteral("select date_format(curdate(),") + Q(QStringLiteral("%Y-%m-%d")) +
                 QStringLiteral(") as fecha "));
    SQL->Open();
    const QString f = SQL->FieldByName(QStringLiteral("fecha")).AsString();
    SQL->Close();
    SAno = f.mid(0, 4).toInt();
    SMes = f.mid(5, 2).toInt();
    SDia = f.mid(8, 2).toInt();
}

// ---------------------------------------------------------------------------------------------
// Helpers

namespace gvb {

qint64 dayNumber(const QDate& date) { return date.isValid() ? QDate(1899, 12, 30).daysTo(date) : 0; }

QDate fromDayNumber(qint64 days) { return QDate(1899, 12, 30).addDays(days); }

QString sqlNumber(double value) {
    if (!std::isfinite(value)) return QStringLiteral("0");
    // Up to ten decimals, then the trailing zeros (and a bare point) go.
    QString s = QString::number(value, 'f', 10);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0'))) s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    if (s == QLatin1String("-0")) s = QStringLiteral("0");
    return s;
}

}  // namespace gvb
