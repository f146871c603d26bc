// The unblocking form that no menu reaches, driven directly: its choices, more than 20 ticked
// lotteries refused, a whole-lottery unblocking of the ticked lotteries, and the number and sign it
// sends for each case.
#include "lotteries/Destapamar.h"
#include "platform/Controls.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace gvb::test;

namespace {

// Each test starts signed in at the head office with four blocked numbers: R1's on TERMINAL,
// zamorano and TRIPLE A, and R2's on TERMINAL, so an unblocking for R1 can be shown to leave other
// lotteries and other receivers alone.
class Destapamar : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        // A fatal failure in the shared setup leaves no usable database, so the seeding is skipped
        // rather than adding failures of its own.
        if (HasFatalFailure()) return;
        signInConsole(*data, kHeadOffice);
        exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES "
             "('R1', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01'), ('R1', 'zamorano', 'P123', 10, 'MA', '2026-12-01'), "
             "('R1', 'TRIPLE A', 'N45', 10, 'MR', '2026-12-01'), ('R2', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01')");
    }
    // The receiver is written into the form before ShowModal, and the checks run from the driver
    // once the form is up; a driver still pending afterwards means the checks never ran.
    void inDestapamar(const QString& receiver, const std::function<void(TfrmDestapamar&)>& inside) {
        auto& f = gvb::ui::single<TfrmDestapamar>();
        f.receptor->setText(receiver);
        FormDriver drive;
        drive.when("TfrmDestapamar", [&](TForm&) { inside(f); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // An ASSERT here returns only from this helper, so the caller goes on; the shown text is
    // streamed into the failure to name the missing choice.
    static void destapamarChoose(TfrmDestapamar& f, const char* shown) {
        const int i = f.cLoteria->findText(QString::fromLatin1(shown));
        ASSERT_GE(i, 0) << shown;
        f.cLoteria->setCurrentIndex(i);
    }
    // Sorted bank|lottery|number entries joined by " / ", e.g. "R1|TRIPLE A|N45 /
    // R2|TERMINAL|N45", so one comparison checks exactly which rows remain.
    std::string destapamarLeft() {
        return scalar("SELECT GROUP_CONCAT(CONCAT_WS('|', cod_banca, cod_loteria, numero) "
                      "ORDER BY cod_banca, cod_loteria, numero SEPARATOR ' / ') FROM tapados2");
    }
    // The SQL text last put in the shared query; an empty text means nothing was sent.
    QString sent() const { return data->Query->SQL.Text(); }
};

TEST_F(Destapamar, MoreThanTwentyTickedLotteriesAreRefused) {
    for (int n = 1; n <= 20; ++n) {
        // Two-digit zero padding gives ids X01 to X20, at positions 21 to 40.
        const std::string id = QString("X%1").arg(n, 2, 10, QChar('0')).toStdString();
        exec("INSERT INTO loterias_banca2 (codigo_lot, id, signo_lot, posicion) VALUES ('EXTRA " + id + "', '" + id +
             "', 'NO', " + std::to_string(20 + n) + ")");
    }
    inDestapamar("R1", [this](TfrmDestapamar& f) {
        EXPECT_EQ(f.cLoteria->count(), 5);
        destapamarChoose(f, "MULTIPLES S/SIGNO");
        // The 20 lotteries inserted above plus three more are listed, so ticking them all gives
        // 23, three over the limit.
        EXPECT_EQ(f.listado->Count(), 23);
        EXPECT_TRUE(f.cSigno->isHidden());
        f.listado->setAllChecked(true);
        f.todaLaLoteria->setChecked(true);
        f.cmdAceptar->click();
        // The limit is checked before any call is built, so the refusal leaves the query text
        // empty.
        EXPECT_EQ(boxes.texts(), QStringList{"Debe seleccionar Solo 20 Loterias.."});
        EXPECT_TRUE(sent().isEmpty());
        // Twenty go.
        f.listado->setChecked(0, false);
        f.listado->setChecked(1, false);
        f.listado->setChecked(2, false);
        // With 20 ticked the count passes and the next check answers, and the form stays open.
        f.cmdAceptar->click();
        EXPECT_EQ(boxes.texts().last(), "No hay numeros tapados para destapar");
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(auditCount("Destapo Numeros%"), 0);
}

TEST_F(Destapamar, AWholeLotteryUnblockingRemovesThatReceiversEntriesOfTheTickedLotteries) {
    inDestapamar("R1", [](TfrmDestapamar& f) {
        destapamarChoose(f, "MULTIPLES S/SIGNO");
        f.listado->setChecked(0, true);   // TERMINAL
        f.listado->setChecked(1, true);   // ZAMORANO
        f.todaLaLoteria->setChecked(true);
        f.cmdAceptar->click();
    });
    EXPECT_EQ(boxes.texts(), QStringList{"Proceso Terminado"});
    // Each ticked lottery goes with a trailing comma, then R1 as receiver, T for the whole lottery
    // and no sign.
    EXPECT_EQ(sent(), "CALL Rcom02('TER,ZAM,','R1','T','')");
    // Only R1's ticked lotteries lose their rows: R1's unticked TRIPLE A and R2's TERMINAL remain.
    EXPECT_EQ(destapamarLeft(), "R1|TRIPLE A|N45 / R2|TERMINAL|N45");
    EXPECT_EQ(auditCount("Destapo Numeros  Tipo: T,  Banca: R1,  Loteria: TER,ZAM,,  Signo: "), 1);
}

TEST_F(Destapamar, TheNumberAndTheSignFollowTheBoxes) {
    struct Case {
        const char* choice;
        const char* number;
        bool permuta, serie;
        const char* sign;       // of the sign list, for "MULTIPLES C/SIGNO"
        const char* call;
    };
    // Permuta leaves 45 as N45 in the fourth case, while 321 with permuta goes as P321; serie
    // turns N45 into S45.
    const Case cases[] = {
        {"DESTAPAR TODAS", "45", false, false, "", "CALL Rcom02('TT','R1','N45','')"},
        {"TODAS S/SIGNO", "45", false, true, "", "CALL Rcom02('TN','R1','S45','')"},
        {"TODAS C/SIGNO", "45", false, false, "", "CALL Rcom02('TS','R1','N45','T')"},
        {"MULTIPLES C/SIGNO", "45", true, false, "PICSIS", "CALL Rcom02('TRA,','R1','N45','PIC')"},
        {"MULTIPLES C/SIGNO", "45", false, false, "TODOS", "CALL Rcom02('TRA,','R1','N45','T')"},
        {"DESTAPAR TODAS", "321", true, false, "", "CALL Rcom02('TT','R1','P321','')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Refilled for every case, so an earlier case's removal cannot change what a later one
        // finds.
        exec("DELETE FROM tapados2");
        exec("INSERT INTO tapados2 (cod_banca, cod_loteria, numero, tope, tipo, fecha) VALUES "
             "('R1', 'TERMINAL', 'N45', 10, 'MR', '2026-12-01'), ('R1', 'TS', 'N45', 10, 'MR', '2026-12-01'), "
             "('R1', 'TN', 'S45', 10, 'MR', '2026-12-01'), ('R1', 'TRIPLE A', 'N45', 10, 'MR', '2026-12-01'), "
             "('R1', 'CUATRO', 'P123', 10, 'MR', '2026-12-01')");
        boxes.clear();
        inDestapamar("R1", [&](TfrmDestapamar& f) {
            destapamarChoose(f, c.choice);
            if (std::string(c.choice) == "MULTIPLES C/SIGNO") {
                EXPECT_FALSE(f.cSigno->isHidden());
                f.listado->setChecked(0, true);
                // findText gives -1 for a sign missing from the list, which would leave no sign
                // chosen rather than fail here.
                f.cSigno->setCurrentIndex(f.cSigno->findText(c.sign));
            }
            // Unticked so the typed number, permuta and serie decide the call.
            f.todaLaLoteria->setChecked(false);
            f.cnumero->setText(c.number);
            f.permuta->setChecked(c.permuta);
            f.serie->setChecked(c.serie);
            f.cmdAceptar->click();
        });
        EXPECT_EQ(sent(), c.call);
        EXPECT_EQ(boxes.texts(), QStringList{"Proceso Terminado"});
    }
}

}  // namespace
