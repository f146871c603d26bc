#pragma once
// The console's one data module: the database connection Loteria, the shared query objects every
// form runs its statements through, the statement runners with their one reconnection, the
// statement calls (call, function, select), the session of the signed-in installation and user,
// the audit call, the small value routines that turn values between forms, SQL text and screen,
// and the animal-lottery tables loaded at sign-in. It links no widgets: what it must tell the user
// goes through the notice hook (core/base/Statement.h).
//
// Values reach SQL only through Q(): the connection's own escaping, so a quote or a backslash in
// any input can never change a statement. Numbers go with "." as decimal point.
#include "core/base/Query.h"
#include "core/base/Session.h"
#include "core/base/Statement.h"
#include "platform/base/Db.h"
#include "platform/base/Regional.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTime>

#include <array>
#include <concepts>
#include <memory>
#include <vector>

class TfrmData : public QObject {
    Q_OBJECT
public:
    explicit TfrmData(QObject* parent = nullptr);   // becomes frmData when there is none yet
    ~TfrmData() override;

    // ---- connection ---------------------------------------------------------------------------
    gvb::db::Connection Loteria;

    // The account of the configuration exchange. The certificate authority is the file named by
    // [database] ca_file of console.ini in the working directory, the port [database] port (3306
    // when not set); without a readable authority the connection is never opened.
    void setConnection(const QString& host, const QString& user, const QString& password, const QString& database);
    // The same with every other setting given (tests point the module at their database this
    // way); the connection is always compressed.
    void setConnectParams(const gvb::db::ConnectParams& params);
    // What a worker thread uses to open a connection of its own, like Loteria's.
    const gvb::db::ConnectParams& connectParams() const { return Loteria.params(); }
    // Closes and reopens Loteria, verifying the server against the certificate authority.
    // False when it cannot be opened; lastError() says why.
    bool AbrirConexion();

    // ---- shared query objects (one statement at a time each) -----------------------------------
    gvb::Query* SQL;     // version check, server clock, a few reports
    gvb::Query* SQL1;    // sign-in statements and name look-ups
    gvb::Query* Query;   // general statements
    gvb::Query* Query1;  // general statements, pickers
    gvb::Query* Query2;  // a second statement while Query or Query1 still holds rows
    gvb::Query* Query9;  // filling combo boxes and lists
    gvb::Table* Prestamo;     // prestamos_agencia
    gvb::Table* Datos_Banca;  // datos_banca

    // ---- statement runners ----------------------------------------------------------------------
    // Open a statement that returns rows; on failure reconnect once and run it once more, but only
    // when the statement never reached the server or only reads (it starts with SELECT, SHOW,
    // DESCRIBE or EXPLAIN): a write whose answer was lost is reported as failed, never repeated.
    // True when a run succeeded (the query is then open on its first row); false leaves the query
    // closed. Ejecutar restarts the inactivity timer on success, Ejecutar2 does not. A writing
    // stored function read back in a SELECT looks like a read: it goes through Llamar, which keeps
    // its row readable just the same.
    bool Ejecutar(gvb::Query* q);
    bool Ejecutar2(gvb::Query* q);
    // Executes a statement (a CALL); the first result set it returns stays readable. A stored
    // procedure never runs twice: the statement is run again after reconnecting only when it
    // provably never reached the server (the connection was already gone before it was sent, or
    // could not be written to). Restarts the inactivity timer on success.
    bool Llamar(gvb::Query* q);

    // The last runner's failure (empty after a success): SQLSTATE, number and message.
    const gvb::db::Error& lastError() const { return lastError_; }
    // The last failure was a stored routine's refusal (SQLSTATE 45000): its message is the text
    // for the user.
    bool refused() const { return lastError_.sqlstate == "45000"; }
    QString errorMessage() const { return QString::fromStdString(lastError_.message); }
    // Asks for the lost-connection notice (emits lostConnection; nothing happens until a form
    // connects to it).
    void showLostConnection() { Q_EMIT lostConnection(); }

    // ---- statement calls (core/base/Statement.h) ---------------------------------------------------
    // CALL procedure(args); the first result set it returns stays readable on q.
    gvb::Outcome call(gvb::Retry retry, gvb::Query* q, const QString& procedure, const gvb::SqlArgs& args);
    // SELECT function(args) AS alias: the value is outcome.value() (or q's field alias).
    gvb::Outcome function(gvb::Retry retry, gvb::Query* q, const QString& function, const gvb::SqlArgs& args,
                          const QString& alias);
    // A select whose values were quoted with Q().
    gvb::Outcome select(gvb::Retry retry, gvb::Query* q, const QString& statement);
    // Runs what q already holds under the retry policy and tells how it went (the runners' core).
    // oneTransaction: the statement is one whole transaction on the server (a stored function's call:
    // a function cannot commit, and the console runs no transaction of its own), so after a deadlock,
    // which rolled all of it back, it runs again, at most kLockRetries more times.
    gvb::Outcome run(gvb::Retry retry, gvb::Query* q, bool oneTransaction = false);
    static constexpr int kLockRetries = 3;

    // ---- audit ----------------------------------------------------------------------------------
    // Appends one row to the audit trail: CALL aud('', bank, signed-in user, text), on a query
    // object of its own (a loop over Query1's rows may audit each one). Runs once, never again
    // after a failure; a failure throws gvb::QueryError, so what the caller would have done next
    // does not happen.
    void audit(const QString& text);

    // ---- session --------------------------------------------------------------------------------
    gvb::Session session;
    // After a successful sign-in on Loteria: reads the server's session secret (SELECT
    // b_sesion_secreto()) and keeps it, so every connection opened from now on presents it.
    // False when the server gave none.
    bool takeSessionSecret();
    // Ends the server's session (CALL b_sesion_fin() on Loteria when it is open) and forgets the
    // secret. Harmless without a session.
    void endSession();

    // ---- quoting --------------------------------------------------------------------------------
    // A value as an SQL string literal, escaped by the connection itself.
    QString Q(const QString& value) const;
    QString Q(const char* value) const { return Q(QString::fromUtf8(value)); }
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char>)
    QString Q(T value) const { return Q(QString::number(value)); }
    [[deprecated("an amount is a gvb::Decimal")]] QString Q(double value) const;   // "." as point, no exponent
    QString Q(char) const = delete;         // a character or a flag is not a value: say what text
    QString Q(bool) const = delete;
    QString Q(const QDate& value) const;    // 'yyyy-mm-dd'
    QString Q(const gvb::Decimal& value) const;   // the exact amount, "." as decimal point

    // ---- server clock ---------------------------------------------------------------------------
    void ASTime();   // plain opens on SQL: their failures throw to the caller
    void ASDate();
    QTime STime() const { return QTime(SHora, SMin, SSeg); }
    // The server's time now: the time ASTime read, moved on by the time passed since (a print made
    // long after its form opened shows when it was printed). Without a reading, STime().
    QTime NowTime() const {
        return sTimeRead_.isValid() ? STime().addSecs(int(sTimeRead_.elapsed() / 1000)) : STime();
    }
    QDate SDate() const { return QDate(SAno, SMes, SDia); }

    // ---- value routines -------------------------------------------------------------------------
    static QString mino(const QString& fmino);
    static QString lafecha(const QString& lafe);
    bool tipox(const QDate& fecha) const { return fecha < dias; }
    bool tipox_cargo(const QDate& fecha) const { return fecha < dias_cargo; }
    QString nom_age(const QString& age);
    static double RoundEuros(double X);
    static gvb::Decimal RoundEuros(const gvb::Decimal& X);
    static QString cambio(const QString& Caco);
    static QString cambio2(const QString& Caco);
    static QString cambiopto(const QString& Caco);
    // The separator is the console's regional one ("."); the argument is for the rule the
    // routines also describe for a "," separator.
    static QString cambiocoma(const QString& Caco,
                              QChar decimalSeparator = QLatin1Char(gvb::regional::kDecimalSeparator));
    static QString cambio4(const QString& Caco, QChar decimalSeparator = QLatin1Char(gvb::regional::kDecimalSeparator));
    // Key filter of number boxes: "" lets the key through, "t" (after the message) drops it.
    static QString SoloNro(QChar key);
    static QString tipopago(const QString& Caco);
    static QString tipodispo(const QString& Caco);
    static QString Dianombre(const QDate& datetime);
    static int GetWeekNumber(const QDate& ADate);   // ISO 8601
    // Every backslash doubled, for a literal written by hand. Q() escapes backslashes itself, so
    // statements quote the raw text with Q() and never this routine's result (that would double
    // them twice and store two backslashes for one).
    static QString insertaresla(const QString& Caso);
    static QString GetAppVersion();                 // " major.minor.release"
    // The signed-in bank's number mask for amounts (formato), for prints and texts made outside a
    // form (static report builders); empty before the data module exists.
    static QString moneyMask();
    // Mode "G": writes the style name as the only line of color.dat in the current working
    // directory (throws std::runtime_error when it cannot); returns the name.
    static QString Color(const QString& name, const QString& mode);

    // ---- animal lottery tables --------------------------------------------------------------------
    struct LoteriaAnimal {
        QString codigo_lot;
        QString signo;      // the first character of signo_lot
        QString lote_cfg;
    };
    std::vector<LoteriaAnimal> ArregloLoterias;
    // animal[sign 1..15][slot 0..101]; row 0 is unused. The zero animal sits in slot 90, or 100
    // for a lottery whose lote_cfg has the zero-slot flag; sign 15 ("F") holds "name*name2".
    std::array<std::array<QString, 102>, 16> animal;

    void ElAnimal();
    void CargarArregloLoterias();
    bool ObtenerLoteCfgDesdeArreglo(const QString& SignoLot) const;
    static QString cambio_nro(const QString& Caco);
    // An unknown animal gives an empty text and the "No Existe....Animal" notice; a grid's fill
    // passes `unknown` instead, which is set and shows nothing (the fill tells once for all rows).
    QString valida2(const QString& A, const QString& B, bool* unknown = nullptr) const;
    QString valida4(const QString& A, const QString& B, const QString& C) const;
    QString valida5(const QString& A, bool* unknown = nullptr) const;
    static QString armopleta(const QString& Caco);

    // ---- installation and user: names for the session's fields ---------------------------------
    QString& BDBASEDATO = session.BDBASEDATO;
    QString& BDBANCA = session.BDBANCA;
    QString& BDID = session.BDID;
    QString& BMONEDA = session.BMONEDA;
    QString& HOST = session.HOST;
    QString& IP = session.IP;
    QString& NombreBanca = session.NombreBanca;
    QString& cheuser2 = session.cheuser2;
    QString& BDFECHA = session.BDFECHA;
    QString& PAIS = session.PAIS;
    QString& sicrea = session.sicrea;
    QString& monlote = session.monlote;
    QString& zzmocoage = session.zzmocoage;
    QString& padre = session.padre;
    QString& Tipo = session.Tipo;
    QString& Nivel = session.Nivel;
    QString& Superusu = session.Superusu;
    QString& Directorio = session.Directorio;
    QString& version = session.version;
    QDate& dias = session.dias;
    QDate& dias_cargo = session.dias_cargo;
    QString& lacla = session.lacla;
    QString& idajus = session.idajus;
    int& modipago = session.modipago;
    QString& formato = session.formato;
    int& decimal = session.decimal;
    bool& Z0si = session.Z0si;

    // ---- server clock values (ASTime, ASDate) ----
    int SHora = 0, SMin = 0, SSeg = 0, SDia = 30, SMes = 12, SAno = 1899;
    QElapsedTimer sTimeRead_;   // started when ASTime reads the server's time

Q_SIGNALS:
    // A runner's statement succeeded: the main menu restarts its inactivity timer.
    void inactivityRestart();
    // The lost-connection notice should be shown (when not already visible).
    void lostConnection();

private:
    bool runWithRetry(gvb::Query* q, bool restartTimer);
    bool reopen(gvb::db::Connection* c);
    std::vector<std::unique_ptr<gvb::Query>> owned_;
    gvb::Query* audit_ = nullptr;
    gvb::db::Error lastError_;
    std::string configError_;
};

extern TfrmData* frmData;

namespace gvb {

// Days since 30 December 1899 (day 0), the day numbers the forms compare; an invalid date is 0.
qint64 dayNumber(const QDate& date);
QDate fromDayNumber(qint64 days);
// A number for SQL text: "." as decimal point, no exponent, no needless trailing zeros.
QString sqlNumber(double value);

}  // namespace gvb
