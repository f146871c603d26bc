// The start-up sequence against a real configuration service (the gvb-configd program) and the live
// test database: every way it ends the program, with its message, and the way to the sign-in.
// The handlers are called directly, never from a running event loop, so the test hook's
// ProgramEnded comes straight back here.
#include "core/CodigoCon.h"
#include "core/CoreForms.h"
#include "core/Data.h"
#include "core/Iniciar.h"
#include "core/Program.h"
#include "core/Query.h"
#include "platform/Dialogs.h"
#include "platform/FormRegistry.h"
#include "platform/base/Exchange.h"
#include "platform/base/ExchangeClient.h"
#include "tests/support/ConfigdService.h"
#include "tests/support/FormDriver.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDb.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>

using gvb::test::DbTest;

namespace {

const gvb::exchange::Secrets kSecrets{"secreto-de-la-consola-2026-xyz", "Conf!rm-7"};

// What the sign-in form is to the start-up: a form registered as "TfrmClave".
class SignInProbe : public TForm {
public:
    SignInProbe() { setObjectName(QStringLiteral("frmClave")); }
};

// A loopback socket that listens but never accepts: connections succeed, nothing is ever said.
struct SilentListener {
    int fd = -1;
    unsigned port = 0;
    explicit SilentListener(bool listening) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        if (listening) ::listen(fd, 4);
    }
    ~SilentListener() { ::close(fd); }
};

// The program's own version (" 1.0.0") and one that is newer only when compared part by part: with
// fewer parts its digits make a smaller number ("2.0" against 100).
QString ownVersion() { return TfrmData::GetAppVersion(); }
QString newerByParts() { return QString::number(ownVersion().trimmed().section('.', 0, 0).toInt() + 1) + ".0"; }

// How one start is arranged; each row of the table changes what makes its step fail.
struct Arrangement {
    std::optional<std::string> configDat = std::string("127.0.0.1\n");
    std::string secret = kSecrets.secret;
    std::string suffix = kSecrets.suffix;
    unsigned port = 0;           // the exchange's port; 0: the service's
    int timeoutMs = 5000;
    bool caFile = true;
    bool authorised = true;
    std::vector<std::string> sql;
    bool signInThrows = false;
    std::shared_ptr<SilentListener> listener;
};

class StartUp : public DbTest {
protected:
    static void SetUpTestSuite() {
        gvb::test::TestDb::instance();
        service_ = new gvb::test::ConfigdService(kSecrets, 1500);
    }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }
    static gvb::test::ConfigdService& service() { return *service_; }

    void SetUp() override {
        DbTest::SetUp();
        ASSERT_TRUE(work_.isValid());
        registerCoreForms();
        gvb::ui::FormRegistry::instance().add(QStringLiteral("TfrmClave"), [] { return new SignInProbe; });
        if (!frmData) data_ = std::make_unique<TfrmData>();
        gvb::setEndProgramHook([this](int code) { ended_ = code; });
        gvb::setLaunchHook([this](const QString& path) {
            updater_ = path;
            return false;   // as when the updater's file is missing: the program ends all the same
        });
        form_ = std::make_unique<TfrmIniciar>();
    }
    void TearDown() override {
        gvb::setEndProgramHook({});
        gvb::setLaunchHook({});
        form_.reset();
        if (frmData) frmData->Loteria.close();
        data_.reset();
        registerCoreForms();   // the real sign-in form again, when the core has one
    }

    std::string path(const char* name) const { return work_.filePath(name).toStdString(); }
    void write(const char* name, const std::string& text) {
        QFile f(work_.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.data(), static_cast<qint64>(text.size()));
    }

    void arrange(const Arrangement& s) {
        if (s.configDat) write("config.dat", *s.configDat);
        const auto console = db().consoleParams();
        std::string ini = "[database]\nport=" + std::to_string(console.port) + "\n";
        if (s.caFile) ini += "ca_file=" + db().caFile() + "\n";
        ini += "[exchange]\nsecret=" + s.secret + "\nsuffix=" + s.suffix + "\nport=" +
               std::to_string(s.port ? s.port : service().port()) + "\ntimeout_ms=" + std::to_string(s.timeoutMs) +
               "\n";
        write("console.ini", ini);
        if (s.authorised) {
            std::string out;
            ASSERT_TRUE(service().authorise(work_.path().toStdString(), "0001", &out)) << out;
        }
        for (const auto& q : s.sql) exec(q);
        if (s.signInThrows) {
            auto& forms = gvb::ui::FormRegistry::instance();
            delete forms.existing(QStringLiteral("TfrmClave"));
            forms.add(QStringLiteral("TfrmClave"), []() -> QObject* {
                throw std::runtime_error("the sign-in form failed to start");
            });
        }
    }

    // Runs the start-up as the start timer does, to the point where the program ends.
    void start() {
        form_->FormShow();
        EXPECT_THROW(form_->PedirTimer(), gvb::ProgramEnded);
    }
    bool opened(const QString& objectName) const {
        for (const auto& o : driver_.openings)
            if (o.objectName == objectName) return true;
        return false;
    }

    gvb::test::TempFolder work_{gvb::test::TempFolder::Current};
    std::unique_ptr<TfrmData> data_;
    std::unique_ptr<TfrmIniciar> form_;
    gvb::ui::DialogRecorder dialogs_;
    gvb::test::FormDriver driver_;
    std::optional<int> ended_;
    QString updater_;
    static gvb::test::ConfigdService* service_;
};

gvb::test::ConfigdService* StartUp::service_ = nullptr;

// ---- every way the start-up ends the program ----------------------------------------------------

struct Failure {
    const char* name;
    std::function<void(Arrangement&)> change;
    QStringList messages;         // "{own}" and "{newer}" stand for ownVersion() and newerByParts()
    bool codeDialog = false;      // the confirmation-code dialog shows the service's status
    bool updater = false;         // the updater is started
};

void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class StartUpFailure : public StartUp, public ::testing::WithParamInterface<Failure> {};

const QString kConexion1 = QStringLiteral("Error estableciendo conexion 1");

const Failure kFailures[] = {
    {"NoConfigFile", [](Arrangement& s) { s.configDat.reset(); }, {"Error de configuracion"}},
    {"NoExchangeSecret", [](Arrangement& s) { s.secret.clear(); }, {"Error de configuracion"}},
    {"EmptyHostLine", [](Arrangement& s) { s.configDat = "\n127.0.0.1\n"; }, {"No es posible contactar al servidor"}},
    {"NoService",
     [](Arrangement& s) { s.port = SilentListener(false).port; },   // bound, then closed: nobody listens there
     {"No es posible contactar al servidor"}},
    {"ServiceNeverAnswers",
     [](Arrangement& s) {
         s.listener = std::make_shared<SilentListener>(true);
         s.port = s.listener->port;
         s.timeoutMs = 300;
     },
     {}},
    {"WrongConfirmation", [](Arrangement& s) { s.suffix = "Otro!1234"; }, {"Error en verificacion"}},
    {"RecordUnreadable", [](Arrangement& s) { s.secret = "otro-secreto-de-otra-banca"; }, {"Error durante la conexion 3"}},
    {"NotAuthorised", [](Arrangement& s) { s.authorised = false; }, {}, true},
    {"NoVersionRow", [](Arrangement& s) { s.sql = {"DELETE FROM version"}; }, {kConexion1}},
    {"ShortBancaConfig", [](Arrangement& s) { s.sql = {"UPDATE version SET banca_config = '001'"}; }, {kConexion1}},
    {"DecimalModeNotADigit", [](Arrangement& s) { s.sql = {"UPDATE version SET banca_config = '001x0'"}; }, {kConexion1}},
    {"VersionNotNumbers", [](Arrangement& s) { s.sql = {"UPDATE version SET banca = '1.dos.0'"}; }, {kConexion1}},
    {"NoCertificateAuthority", [](Arrangement& s) { s.caFile = false; }, {kConexion1}},
    {"OlderProgram",
     [](Arrangement& s) { s.sql = {"UPDATE version SET banca = '" + newerByParts().toStdString() + "'"}; },
     {"EXISTE UNA VERSION NUEVA OBLIGATORIA..SERA DESCARGADA..\n  Obligatoria = {newer}     Su Version = {own}"},
     false,
     true},
    {"OtherCurrencyMode",
     [](Arrangement& s) { s.sql = {"UPDATE version SET banca_config = '00200'"}; },
     {"Esta aplicacion es para Moneda Extranjera..."}},
    {"SignInCannotStart", [](Arrangement& s) { s.signInThrows = true; }, {"Error estableciendo conexion 2"}},
};

TEST_P(StartUpFailure, ShowsItsMessageAndEndsTheProgram) {
    const Failure& row = GetParam();
    Arrangement setup;
    row.change(setup);
    arrange(setup);
    if (row.codeDialog) {
        driver_.when("frmCodigoCon", [](TForm& f) {
            // "Ok" closes the dialog; only then does the program end.
            f.findChild<QPushButton*>("BitBtn1")->click();
        });
    }

    start();

    ASSERT_TRUE(ended_.has_value()) << "the program did not end";
    EXPECT_NE(*ended_, 0);
    QStringList expected;
    for (QString m : row.messages)
        expected << m.replace("{own}", ownVersion()).replace("{newer}", newerByParts());
    EXPECT_EQ(dialogs_.texts(), expected);
    EXPECT_FALSE(opened("frmClave")) << "the sign-in form was shown";
    EXPECT_FALSE(frmData->Loteria.isOpen());
    EXPECT_EQ(opened("frmCodigoCon"), row.codeDialog);
    if (row.codeDialog) {
        // The code the service registered for this machine, which the bank needs to authorise it.
        const std::string code = scalar("SELECT confirmacion FROM instalaciones WHERE estado = 'P'");
        EXPECT_FALSE(code.empty());
        EXPECT_EQ(driver_.openings.at(0).controls.value("codigo"), QString::fromStdString(code));
        EXPECT_EQ(driver_.openings.at(0).result, gvb::ui::mrOk);
        EXPECT_FALSE(form_->Validado);
    }
    EXPECT_EQ(!updater_.isEmpty(), row.updater);
    if (row.updater) {
        EXPECT_EQ(updater_, QDir(work_.path()).filePath("GrupoVarneliB_actual.exe"));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, StartUpFailure, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the way to the sign-in ---------------------------------------------------------------------

TEST_F(StartUp, AuthorisedMachineReachesTheSignInOverAVerifiedConnection) {
    Arrangement setup;
    // Only the first 16 characters of the first line name the host; the rest is never read.
    setup.configDat = "127.0.0.1       ignored after the host\nsegunda linea\n";
    // Older than this program part by part, though its digits alone make a larger number.
    const QString own = ownVersion().trimmed();
    ASSERT_GE(own.section('.', 0, 0).toInt(), 1);
    const QString required = QString::number(own.section('.', 0, 0).toInt() - 1) + ".99.99";
    setup.sql = {"UPDATE version SET banca = '" + required.toStdString() + "', banca_config = '00150', moneda = 'USD'"};
    arrange(setup);

    struct AtSignIn {
        bool open = false, tls = false;
        QString bank, token, database, currency, country, date;
        int decimal = -1;
        std::string user;
    } seen;
    driver_.onOpen = [&](TForm&) {
        seen = {frmData->Loteria.isOpen(), frmData->Loteria.usesTls(), frmData->BDBANCA, frmData->BDID,
                frmData->BDBASEDATO, frmData->BMONEDA, frmData->PAIS, frmData->BDFECHA, frmData->decimal,
                frmData->Loteria.params().user};
    };

    start();

    EXPECT_EQ(form_->Host, "127.0.0.1       ");
    EXPECT_TRUE(form_->Validado);
    EXPECT_TRUE(dialogs_.texts().isEmpty()) << dialogs_.texts().join(" | ").toStdString();
    ASSERT_EQ(driver_.openings.size(), 1u);
    EXPECT_EQ(driver_.openings[0].objectName, "frmClave");
    // The first statement opened the connection, with the server verified against the authority.
    EXPECT_TRUE(seen.open);
    EXPECT_TRUE(seen.tls);
    // ... with the database account of this installation.
    EXPECT_EQ(seen.user, scalar("SELECT cuenta FROM b_instalacion_cuentas WHERE token = " +
                                db().quote(gvb::exchange::GetValida(work_.path().toStdString()).value_or("?"))));
    EXPECT_EQ(seen.user.rfind("gvbi_", 0), 0u) << seen.user;
    EXPECT_EQ(seen.bank, "0001");
    EXPECT_EQ(seen.token.toStdString(), gvb::exchange::GetValida(work_.path().toStdString()).value_or("?"));
    EXPECT_EQ(seen.database.toStdString(), db().name());
    EXPECT_EQ(seen.currency, "USD");
    EXPECT_EQ(seen.country, "1");
    EXPECT_EQ(seen.decimal, 5);
    EXPECT_EQ(seen.date, QDate::fromString(QString::fromStdString(scalar("SELECT hoy()")), "yyyy-MM-dd")
                             .toString("dd/MM/yyyy"));
    // When the sign-in returns, the program ends normally, the connection closed.
    ASSERT_TRUE(ended_.has_value());
    EXPECT_EQ(*ended_, 0);
    EXPECT_FALSE(frmData->Loteria.isOpen());
    EXPECT_TRUE(updater_.isEmpty());
    // The service recorded the access of this machine.
    EXPECT_EQ(scalar("SELECT ultimo_acceso IS NOT NULL FROM instalaciones"), "1");
}

TEST_F(StartUp, RecordWithoutSixFieldsEndsTheProgram) {
    // A service that answers a well-formed but short record (the real one never does).
    EXPECT_THROW(form_->ConfigInitDb("gvb_consola:::clave:::banca:::VALIDO:::0001"), gvb::ProgramEnded);
    EXPECT_EQ(dialogs_.texts(), QStringList{"Error durante la conexion 3"});
    EXPECT_FALSE(form_->Validado);
    EXPECT_FALSE(frmData->Loteria.configured() && frmData->Loteria.params().user == "gvb_consola");
}

TEST_F(StartUp, ShowingTheFormRecordsTheMachineAndArmsTheTimerOnce) {
    frmData->HOST.clear();
    frmData->Directorio.clear();
    form_->Validado = true;
    form_->FormShow();
    EXPECT_FALSE(form_->Validado);
    EXPECT_FALSE(frmData->HOST.isEmpty());
    EXPECT_FALSE(frmData->IP.isEmpty());
    EXPECT_EQ(frmData->Directorio, QDir::currentPath());
    EXPECT_TRUE(form_->Pedir->isActive());
    EXPECT_TRUE(form_->Pedir->isSingleShot());
    EXPECT_EQ(form_->Pedir->interval(), 100);
    EXPECT_EQ(form_->Panel1->text(), "Estableciendo Conexion................");
    form_->Pedir->stop();
}

// ---- version comparison -------------------------------------------------------------------------

TEST(Versions, AreComparedPartByPartAsNumbers) {
    struct Case {
        const char *a, *b;
        int sign;
    };
    const Case cases[] = {
        {"1.2.3", "1.2.3", 0},   {"1.2.9", "1.2.10", -1}, {"2.0.0", "1.10.0", 1}, {"1.9.9", "1.10.0", -1},
        {" 1.0.0", "1.0", 0},    {"1.0.0", "1.0.0.1", -1}, {"1.0.0", "2.0", -1},   {"10.0", "9.99.99", 1},
    };
    for (const auto& c : cases) {
        const int r = gvb::compareVersions(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    for (const char* bad : {"", "1..2", "1.a.0", "1.-2", "v1.0"})
        EXPECT_THROW(gvb::compareVersions("1.0.0", bad), gvb::ConversionError) << bad;
}

}  // namespace
