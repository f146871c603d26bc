#pragma once
// The start-up form: it takes the console from launch to the sign-in. It reads the configuration
// service's host from config.dat, obtains the database account in the configuration exchange,
// configures the data module's connection, checks the program's version against the database and
// shows the sign-in form modally; the user's whole session runs inside that call. Every failure on
// the way shows its message (or none) and ends the program; nothing is retried.
//
// Settings (console.ini in the working directory): [exchange] secret/suffix/port/timeout_ms for the
// exchange, [database] ca_file/port for the connection, which always verifies the server.
#include "platform/Form.h"

#include <QString>

class QLabel;
class QProgressBar;
class QTimer;

class TfrmIniciar : public TForm {
    Q_OBJECT
public:
    explicit TfrmIniciar(QWidget* parent = nullptr);

    QString Host;            // the configuration service's host: config.dat's first line, 16 characters at most
    bool Validado = false;   // the service accepted the machine and the connection is configured

    QLabel* Panel1 = nullptr;      // "Estableciendo Conexion................"
    QProgressBar* Bar1 = nullptr;
    QTimer* Pedir = nullptr;       // 100 ms after the form shows, once

    // Records the local host name and address, closes the connection and arms Pedir.
    void FormShow() override;
    // Reads config.dat and runs the exchange with the service on Host.
    void PedirTimer();
    // The exchange with the service, then (with Validado) the version check and the sign-in;
    // ends the program when the sign-in returns.
    void ClienteConnected();
    // The service's record "user:::password:::database:::status:::bank:::token": the confirmation
    // code dialog for a status other than "VALIDO", else the connection's settings.
    void ConfigInitDb(const QString& record);
    // Reads table version on the shared query SQL (the first statement opens the connection):
    // server date, currency mode, decimal mode and currency text; ends the program (starting the
    // updater) when this program is older than the version the database requires, or when the
    // database is kept in the other currency mode.
    void VerificaVersion();

private:
    // Shows the message (none when empty) and ends the program.
    [[noreturn]] void fail(const QString& message, const QString& detail = {});
};

extern TfrmIniciar* frmIniciar;

namespace gvb {

// Compares two versions written as dot-separated numbers, part by part as numbers (2.0.0 is newer
// than 1.10.0); missing trailing parts count as 0 and blanks around the text are ignored.
// Negative, zero or positive as a is older than, equal to or newer than b. A part that is not a
// number throws ConversionError.
int compareVersions(const QString& a, const QString& b);

}  // namespace gvb
