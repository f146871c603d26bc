#include "core/Data.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cmath>

TfrmData* frmData = nullptr;

namespace {

constexpr unsigned kNoSettings = 2006;   // the client's "server has gone away": nothing was sent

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
    Prestamo = table("prestamos_agencia", "Prestamo");
    Datos_Banca = table("datos_banca", "Datos_Banca");
    Directorio = QDir::currentPath();
    if (!frmData) frmData = this;
}

TfrmData::~TfrmData() {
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
        Loteria.close();
        Loteria.configure(p);
    } else {
        Loteria.unconfigure();
    }
}

bool TfrmData::AbrirConexion() {
    Loteria.close();
    if (!configError_.empty()) {
        lastError_ = {kNoSettings, "HY000", configError_};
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
    if (q->run()) {
        if (restartTimer) Q_EMIT inactivityRestart();
        return true;
    }
    if (q->connection() && reopen(q->connection()) && q->run()) {
        lastError_ = {};
        if (restartTimer) Q_EMIT inactivityRestart();
        return true;
    }
    if (lastError_.empty()) lastError_ = q->lastError();
    q->Close();
    return false;
}

bool TfrmData::Ejecutar(gvb::Query* q) { return runWithRetry(q, true); }

bool TfrmData::Ejecutar2(gvb::Query* q) { return runWithRetry(q, false); }

bool TfrmData::Llamar(gvb::Query* q) {
    lastError_ = {};
    // A connection the server dropped while idle is reopened by the query before it sends the
    // statement, so the one run happens on a live connection.
    if (q->run()) {
        Q_EMIT inactivityRestart();
        return true;
    }
    // Only a statement the client could not send is run again; anything that may have reached
    // the server (an answer lost on the way back included) is not, so nothing runs twice.
    gvb::db::Connection* c = q->connection();
    if (c && q->lastError().notSent() && reopen(c) && q->run()) {
        Q_EMIT inactivityRestart();
        return true;
    }
    if (lastError_.empty()) lastError_ = q->lastError();
    q->Close();
    return false;
}

// ---------------------------------------------------------------------------------------------
// Quoting

QString TfrmData::Q(const QString& value) const {
    return QLatin1Char('\'') + QString::fromStdString(Loteria.escape(value.toStdString())) + QLatin1Char('\'');
}

QString TfrmData::Q(double value) const { return Q(gvb::sqlNumber(value)); }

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
