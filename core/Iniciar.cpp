/*
 * Takes the console from launch to the end of the session in one call chain, started by the
 * single-shot timer Pedir: PedirTimer reads the host, ClienteConnected runs the exchange,
 * ConfigInitDb turns the service's record into the data module's connection, and VerificaVersion
 * reads table version before the sign-in form runs modally. Validado is the state that
 * ConfigInitDb leaves for ClienteConnected to test. Each failure goes through fail, which ends the
 * program. Each catch lets gvb::ProgramEnded through untouched and turns anything else into a fail
 * with the step's own message. The record and the password are overwritten as soon as they have
 * been used.
 */
#include "core/Iniciar.h"

#include "core/CodigoCon.h"
#include "core/Data.h"
#include "core/Program.h"
#include "core/Query.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/base/ExchangeClient.h"
#include "platform/base/MachineIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <openssl/crypto.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

using gvb::ui::named;

TfrmIniciar* frmIniciar = nullptr;

namespace {

const QString kConfigFile = QStringLiteral("config.dat");
const QString kSettingsFile = QStringLiteral("console.ini");
// A longer first line is cut rather than refused: an 18-character host name keeps only its first
// 16 characters.
constexpr int kHostLength = 16;

// OPENSSL_cleanse overwrites the bytes in a way the optimiser may not drop before clear() empties
// the string; an empty string has nothing to overwrite.
void wipe(std::string& s) {
    if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
    s.clear();
}

// The characters are overwritten with spaces in place before the string is emptied.
void wipe(QString& s) {
    s.fill(QChar(u' '));
    s.clear();
}

// The detail goes to the standard error of the process, for whoever runs the console from a
// terminal; the user sees only the message of the step that failed.
void note(const QString& text) {
    if (!text.isEmpty()) std::fprintf(stderr, "GrupoVarneliB: %s\n", qPrintable(text));
}

// Splits on dots and requires every part to be 1 to 18 ASCII digits, so blanks or signs inside the
// text are refused: " 1.10.0 " gives {1, 10, 0}, while "1..2" (an empty part) and "1.2a" throw.
std::vector<qulonglong> versionParts(const QString& v) {
    const QString text = v.trimmed();
    if (text.isEmpty()) throw gvb::ConversionError("an empty text is not a version");
    std::vector<qulonglong> out;
    for (const QString& p : text.split(QLatin1Char('.'))) {
        // Eighteen nines stay below 2^64, so toULongLong cannot overflow; a part of 19 or more
        // digits throws instead.
        bool digits = !p.isEmpty() && p.size() <= 18;
        for (QChar c : p) digits = digits && c >= u'0' && c <= u'9';
        if (!digits) throw gvb::ConversionError("'" + v.toStdString() + "' is not a version of dot-separated numbers");
        out.push_back(p.toULongLong());
    }
    return out;
}

// The index is zero-based and the message gives it one-based: for "AB1" and index 3 the text is
// too short, and the error names position 4.
int digitAt(const QString& text, int index) {
    if (index >= text.size() || text[index] < u'0' || text[index] > u'9')
        throw gvb::ConversionError("banca_config '" + text.toStdString() + "' has no digit at position " +
                                   std::to_string(index + 1));
    return text[index].unicode() - u'0';
}

}  // namespace

namespace gvb {

// Walks the longer of the two part lists and pads the shorter with zeros. For "1.2" against
// "1.2.0" every pair is equal, so the result is 0. For "1.10" against "1.9", 10 > 9 gives 1.
int compareVersions(const QString& a, const QString& b) {
    const auto pa = versionParts(a);
    const auto pb = versionParts(b);
    for (std::size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        const qulonglong x = i < pa.size() ? pa[i] : 0;
        const qulonglong y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace gvb

TfrmIniciar::TfrmIniciar(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmIniciar"));
    setCaption(QStringLiteral("n"));
    // A frameless dialog: the panel and the bar are all the user sees during start-up.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);

    Panel1 = named(new QLabel(QStringLiteral("Estableciendo Conexion................"), this), QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setMinimumSize(380, 48);
    Bar1 = named(new QProgressBar(this), QStringLiteral("Bar1"));
    Bar1->setRange(0, 100);
    Bar1->setValue(0);
    Bar1->setTextVisible(false);
    Bar1->setFixedHeight(14);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(6, 6, 6, 6);
    lay->addWidget(Panel1);
    lay->addWidget(Bar1);

    // The work starts from the event loop after FormShow has returned and the form is on screen,
    // not inside FormShow itself.
    Pedir = new QTimer(this);
    Pedir->setObjectName(QStringLiteral("Pedir"));
    Pedir->setInterval(100);
    Pedir->setSingleShot(true);
    // Nothing of the start-up may leave the program waiting behind this form: a failure that is
    // not one of the sequence's own still ends the program, after its error box.
    connect(Pedir, &QTimer::timeout, this, [this] {
        try {
            PedirTimer();
        } catch (const gvb::ProgramEnded&) {
            throw;
        } catch (...) {
            ShowError(gvb::ui::currentExceptionText());
            gvb::EndProgram(1);
        }
    });
}

// Writes the detail to stderr, shows the message only when there is one, closes the connection and
// ends with status 1. Callers rely on it not returning: PedirTimer opens config.dat only because a
// missing file never gets past this call.
void TfrmIniciar::fail(const QString& message, const QString& detail) {
    note(detail);
    if (!message.isEmpty()) ShowMessage(message);
    if (frmData) frmData->Loteria.close();
    gvb::EndProgram(1);
}

void TfrmIniciar::FormShow() {
    // Reset on every show, so only this run's ConfigInitDb can set it.
    Validado = false;
    if (frmData) {
        // The start directory kept here is where other forms write their files, such as info.dat.
        frmData->Directorio = QDir::currentPath();
        frmData->Loteria.close();
        frmData->HOST = QString::fromStdString(gvb::LocalHostName());
        frmData->IP = QString::fromStdString(gvb::LocalIPv4());
    }
    Pedir->start();
}

void TfrmIniciar::PedirTimer() {
    // The bar moves in capped steps: 10 here, 40 and 70 in ClienteConnected, then full before the
    // sign-in.
    Bar1->setValue(std::min(Bar1->maximum(), Bar1->value() + 10));
    Pedir->stop();
    const QString path = QDir::current().filePath(kConfigFile);
    if (!QFileInfo::exists(path)) fail(QStringLiteral("Error de configuracion"), path + " is missing");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) fail(QStringLiteral("Error de configuracion"), path + " cannot be read");
    // Only the first line counts, read up to 4096 bytes. Trailing CR and LF are stripped, so a
    // line ending "\r\n" gives the bare host. The bytes are taken as Latin-1.
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    Host = QString::fromLatin1(line).left(kHostLength);
    ClienteConnected();
}

void TfrmIniciar::ClienteConnected() {
    std::string error;
    // A console.ini that cannot be loaded fills error with the reason; that reason becomes fail's
    // detail.
    const auto settings = gvb::loadExchangeSettings(QDir::current().filePath(kSettingsFile).toStdString(), &error);
    if (!settings) fail(QStringLiteral("Error de configuracion"), QString::fromStdString(error));

    Bar1->setValue(std::min(Bar1->maximum(), Bar1->value() + 30));
    // The exchange below blocks this thread, so the bar is painted now rather than left to the
    // event loop.
    Bar1->repaint();
    gvb::ExchangeOutcome out = gvb::ExchangeClient(*settings).run(Host.trimmed().toStdString());
    if (!out.ok()) {
        fail(QString::fromStdString(out.message),
             QStringLiteral("configuration service %1:%2: %3")
                 .arg(Host.trimmed())
                 .arg(settings->port)
                 .arg(QString::fromStdString(out.detail)));
    }
    // The raw record is overwritten once it is copied; the copy is overwritten after ConfigInitDb
    // has taken what it needs.
    QString record = QString::fromUtf8(out.record);
    wipe(out.record);
    ConfigInitDb(record);
    wipe(record);
    if (!Validado) return;

    Bar1->setValue(std::min(Bar1->maximum(), Bar1->value() + 30));
    VerificaVersion();
    // The form is hidden rather than closed, because the whole session runs inside the modal
    // sign-in below.
    Bar1->setValue(Bar1->maximum());
    hide();
    try {
        // The sign-in form is found by class name in the registry. A missing one, or any exception
        // that escapes the session, ends with "Error estableciendo conexion 2".
        auto* clave = qobject_cast<TForm*>(gvb::ui::FormRegistry::instance().get(QStringLiteral("TfrmClave")));
        if (!clave) throw std::runtime_error("the sign-in form is not available");
        clave->ShowModal();
    } catch (const gvb::ProgramEnded&) {
        throw;
    } catch (...) {
        fail(QStringLiteral("Error estableciendo conexion 2"), gvb::ui::currentExceptionText());
    }
    // The session is over: the sign-in form has closed.
    if (frmData) {
        // Normal end: the session is closed, then the connection, then this form, and the program
        // ends with status 0.
        frmData->endSession();
        frmData->Loteria.close();
    }
    close();
    gvb::EndProgram(0);
}

void TfrmIniciar::ConfigInitDb(const QString& record) {
    try {
        // The split works on a byte copy, which is wiped right away. Fewer or more than six fields
        // give an empty result.
        std::string text = record.toStdString();
        auto r = gvb::exchange::splitRecord(text);
        wipe(text);
        if (!r) throw std::runtime_error("the service's record does not hold six fields");
        // An unaccepted machine sees the service's status as the code in the confirmation dialog,
        // which is reused if it exists and created otherwise. After the dialog, the program ends
        // with no message.
        if (r->status != gvb::exchange::kStatusValid) {
            auto* dlg = gvb::ui::form<TfrmCodigoCon>();
            if (!dlg) dlg = frmCodigoCon = new TfrmCodigoCon(this);
            dlg->codigo->setText(QString::fromUtf8(r->status));
            wipe(r->password);
            dlg->ShowModal();
            fail({}, QStringLiteral("the configuration service has not authorised this installation yet"));
        }
        frmData->setConnection(Host, QString::fromUtf8(r->user), QString::fromUtf8(r->password),
                               QString::fromUtf8(r->database));
        // The password is overwritten once the data module holds it.
        wipe(r->password);
        frmData->BDBANCA = QString::fromUtf8(r->bank);
        frmData->BDBASEDATO = QString::fromUtf8(r->database);
        frmData->BDID = QString::fromUtf8(r->token);
        Validado = true;
    } catch (const gvb::ProgramEnded&) {
        throw;
    } catch (...) {
        fail(QStringLiteral("Error durante la conexion 3"), gvb::ui::currentExceptionText());
    }
}

void TfrmIniciar::VerificaVersion() {
    QString required, own;
    bool older = false;
    gvb::Query* q = frmData->SQL;
    try {
        // Settings the data module refused (no certificate authority): it says why when asked to open.
        if (!frmData->Loteria.configured() && !frmData->AbrirConexion())
            throw std::runtime_error(frmData->errorMessage().toStdString());
        // The query is shared, so it is closed and emptied before the statement is set.
        q->Close();
        q->SQL.Clear();
        q->SQL.Add(QStringLiteral("select banca, banca_config, moneda as Bmoneda, ahora() as hora, hoy() as fecha "
                                  "from version"));
        q->Open();
        if (q->IsEmpty()) throw std::runtime_error("table version has no row");
        required = q->FieldByName(QStringLiteral("banca")).AsString();
        const QString config = q->FieldByName(QStringLiteral("banca_config")).AsString();
        frmData->BDFECHA = q->FieldByName(QStringLiteral("fecha")).AsDate().toString(QStringLiteral("dd/MM/yyyy"));
        frmData->BMONEDA = q->FieldByName(QStringLiteral("Bmoneda")).AsString();
        q->Close();
        // banca_config is read by position. Its third character is PAIS and its fourth is the
        // decimal mode. Its fifth must be a digit. For "AB123", PAIS is "1" and decimal is 2. For
        // "AB1", digitAt throws, and the check ends with "Error estableciendo conexion 1".
        frmData->PAIS = config.mid(2, 1);
        frmData->decimal = digitAt(config, 3);
        digitAt(config, 4);   // read like the others; not used
        own = TfrmData::GetAppVersion();
        // Only an older program stops the start-up; an equal or newer one goes on.
        older = gvb::compareVersions(own, required) < 0;
    } catch (const gvb::ProgramEnded&) {
        throw;
    } catch (...) {
        q->Close();
        fail(QStringLiteral("Error estableciendo conexion 1"),
             QStringLiteral("version check: ") + gvb::ui::currentExceptionText());
    }
    // After the notice, the updater is started and the program ends without a further message. A
    // detail is written only when the updater could not start.
    if (older) {
        ShowMessage(QStringLiteral("EXISTE UNA VERSION NUEVA OBLIGATORIA..SERA DESCARGADA..") + QLatin1Char('\n') +
                    QStringLiteral("  Obligatoria = ") + required + QStringLiteral("     Su Version = ") + own);
        const bool started = gvb::LaunchUpdater();
        fail({}, started ? QString() : gvb::UpdaterPath() + " is missing or cannot be started");
    }
    // This check comes after the version check, so an outdated program is updated before the
    // currency mode is looked at.
    if (frmData->PAIS != QLatin1String("1")) fail(QStringLiteral("Esta aplicacion es para Moneda Extranjera..."));
}
