// The blocking form end to end: the number pattern of each kind and its checks, the
// percentage that goes into the call as a numeric literal, the set of lotteries, "TODOS" sent as
// "0001", the message and audit row only after a call that succeeded, and the key filters.
#include "lotteries/Atapado.h"
#include "platform/Controls.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace gvb::test;

namespace {

class Atapado : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        if (HasFatalFailure()) return;
        signInConsole(*data, kHeadOffice);
    }
    // Shows the form for the receiver, as the list's "Agregar" does, and runs the script inside.
    void inAtapado(const QString& receiver, const std::function<void(TfrmAtapado&)>& inside) {
        auto& f = gvb::ui::single<TfrmAtapado>();
        f.receptor->setText(receiver);
        FormDriver drive;
        drive.when("TfrmAtapado", [&](TForm&) { inside(f); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    static void atapadoChoose(TfrmAtapado& f, const char* shown) {
        const int i = f.cLoteria->findText(QString::fromLatin1(shown));
        ASSERT_GE(i, 0) << shown;
        f.cLoteria->setCurrentIndex(i);
    }
    std::string atapadoEntries() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', cod_banca, cod_loteria, numero, tope, tipo) "
                      "ORDER BY cod_loteria SEPARATOR ' / '), '') FROM tapados2");
    }
    QString sent() const { return data->Query->SQL.Text(); }
};

TEST_F(Atapado, ShowsNormalAndReceptoresWithTheNumberPanelAndKeepsOnlyThePermutation) {
    inAtapado("R1", [](TfrmAtapado& f) {
        f.permuta->setChecked(true);
        f.numeroPermuta->setText("987");
        f.cMonto->setText("7");
        f.agencias->setChecked(true);
    });
    inAtapado("R1", [](TfrmAtapado& f) {
        EXPECT_EQ(f.cLoteria->currentText(), "TODAS S/SIGNO");
        EXPECT_TRUE(f.normal->isChecked());
        EXPECT_FALSE(f.permuta->isChecked());
        EXPECT_TRUE(f.receptores->isChecked());
        EXPECT_FALSE(f.panelNormal->isHidden());
        for (QWidget* p : {f.panelPermuta, f.panelSerie, f.panelSeguidilla}) EXPECT_TRUE(p->isHidden());
        EXPECT_EQ(f.numeroPermuta->text(), "987");
        EXPECT_TRUE(f.cMonto->text().isEmpty());
        EXPECT_TRUE(f.receptor->isHidden());
        // One kind at a time, its own panel; unticking leaves everything else as it was.
        f.seguidilla->setChecked(true);
        EXPECT_FALSE(f.normal->isChecked());
        EXPECT_FALSE(f.panelSeguidilla->isHidden());
        EXPECT_TRUE(f.panelNormal->isHidden());
        f.seguidilla->setChecked(false);
        EXPECT_FALSE(f.panelSeguidilla->isHidden());
        // A key that is no digit is refused (never a "0"); the percentage, an amount box, drops a letter.
        f.serie->setChecked(true);
        QTest::keyClicks(f.numeroSerie, "x7");
        EXPECT_EQ(f.numeroSerie->text(), "7");
        f.permuta->setChecked(true);
        f.numeroPermuta->clear();
        QTest::keyClicks(f.numeroPermuta, "1-2");
        EXPECT_EQ(f.numeroPermuta->text(), "12");
        QTest::keyClicks(f.cMonto, "a5,");
        EXPECT_EQ(f.cMonto->text(), "5,");
    });
}

TEST_F(Atapado, ThePatternFollowsTheTickedKind) {
    struct Case {
        const char* what;
        QCheckBox* TfrmAtapado::*box;   // nullptr: every box unticked
        const char* first;
        const char* second;
        const char* message;            // the only message shown
        const char* stored;             // the numero stored, "" when nothing was sent
    };
    const Case cases[] = {
        {"normal", &TfrmAtapado::normal, "1234", "", "Proceso Terminado", "N1234"},
        {"permutation, sorted", &TfrmAtapado::permuta, "321", "", "Proceso Terminado", "P123"},
        {"permutation of two", &TfrmAtapado::permuta, "11", "", "Proceso Terminado", "P11"},
        {"series", &TfrmAtapado::serie, "05", "", "Proceso Terminado", "S05"},
        {"run of different lengths", &TfrmAtapado::seguidilla, "05", "5", "Tipo de Nros Diferentes!!!!", ""},
        {"run backwards", &TfrmAtapado::seguidilla, "120", "100", "Error en Secuencia de Nros !!!!", ""},
        {"run of one number", &TfrmAtapado::seguidilla, "100", "100", "Proceso Terminado", "H100al100"},
        {"run without its end", &TfrmAtapado::seguidilla, "100", "", "Ingrese un Nro!!!!", ""},
        {"normal without a number", &TfrmAtapado::normal, "", "", "Ingrese un Nro!!!!", ""},
        {"no kind ticked", nullptr, "", "", "Ingrese un Nro!!!!", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec("DELETE FROM tapados2");
        boxes.clear();
        inAtapado("R1", [&](TfrmAtapado& f) {
            f.cMonto->setText("5");
            if (c.box) {
                (f.*c.box)->setChecked(true);
            } else {
                f.normal->setChecked(false);
            }
            QLineEdit* first = c.box == &TfrmAtapado::normal    ? f.cnumero
                               : c.box == &TfrmAtapado::permuta ? f.numeroPermuta
                               : c.box == &TfrmAtapado::serie   ? f.numeroSerie
                                                                : f.seguidillaDesde;
            first->setText(c.first);
            f.seguidillaHasta->setText(c.second);
            f.cmdAceptar->click();
            EXPECT_EQ(boxes.texts(), QStringList{c.message});
            const bool done = std::string(c.message) == "Proceso Terminado";
            EXPECT_EQ(f.isVisible(), !done);
            if (c.box == &TfrmAtapado::seguidilla && !done) {
                // A run refused for its numbers is emptied; one without its end is kept.
                EXPECT_EQ(f.seguidillaDesde->text().isEmpty(), std::string(c.second) != "");
            }
        });
        EXPECT_EQ(scalar("SELECT IFNULL(MAX(numero), '') FROM tapados2"), c.stored);
    }
    EXPECT_EQ(sent(), "CALL b_tapados('R1','TN','H100al100','5','MR')");
}

TEST_F(Atapado, OnlyANumberGoesInAsThePercentage) {
    struct Case {
        const char* typed;
        const char* literal;   // nullptr: refused, nothing sent
        const char* refusal = "";
    };
    const QString notANumber = QString::fromUtf8(" no es un número válido (decimales con punto, miles con coma)");
    const Case cases[] = {
        {"5", "5"}, {"5.", "5"}, {".5", "0.5"}, {"99", "99"}, {"1)", nullptr, "El % a tapar: \"1)\""},
        {"a", nullptr, "El % a tapar: \"a\""}, {"", nullptr, "Ingrese un % a Tapar!!!!"},
        {",", nullptr, "El % a tapar: \",\""}, {",5", nullptr, "El % a tapar: \",5\""},
        {"-1", nullptr, "El % a tapar no puede ser negativo"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const auto literal = TfrmAtapado::percentLiteral(c.typed);
        EXPECT_EQ(literal.has_value(), c.literal != nullptr);
        if (literal && c.literal) {
            EXPECT_EQ(*literal, c.literal);
        }
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        exec("DELETE FROM tapados2");
        boxes.clear();
        data->Query->SQL.Clear();
        inAtapado("R1", [&](TfrmAtapado& f) {
            f.cnumero->setText("12");
            f.cMonto->setText(c.typed);
            f.cmdAceptar->click();
        });
        if (c.literal) {
            EXPECT_EQ(boxes.texts(), QStringList{"Proceso Terminado"});
            EXPECT_EQ(sent(), QString("CALL b_tapados('R1','TN','N12','") + c.literal + "','MR')");
        } else {
            const QString refusal = QString::fromUtf8(c.refusal);
            EXPECT_EQ(boxes.texts(), QStringList{refusal.startsWith(u"El % a tapar: ") ? refusal + notANumber : refusal});
            EXPECT_TRUE(sent().isEmpty()) << sent().toStdString();
            EXPECT_EQ(atapadoEntries(), "");
        }
    }
}

TEST_F(Atapado, TodosOnEveryLotteryWithSignIsTheWholeBank) {
    inAtapado("TODOS", [](TfrmAtapado& f) {
        // A checklist shown before stays, and the set is the kind's whatever is ticked.
        atapadoChoose(f, "MULTIPLES S/SIGNO");
        f.listado->setChecked(0, true);
        atapadoChoose(f, "TODAS C/SIGNO");
        EXPECT_EQ(f.listado->Items(), (QStringList{"TERMINAL", "ZAMORANO", "INACTIVA"}));
        f.cnumero->setText("123");
        f.cMonto->setText("5.");
        f.cmdAceptar->click();
    });
    EXPECT_EQ(boxes.texts(), QStringList{"Proceso Terminado"});
    EXPECT_EQ(sent(), "CALL b_tapados('0001','TS','N123','5','MR')");
    EXPECT_EQ(atapadoEntries(), "0001|TS|N123|5.00|MR");
    EXPECT_EQ(auditCount("Tapo Numeros Para -->  Banca: 0001,  Loteria: TS,  Nro: N123,  Monto: 5,  Tipo: MR"), 1);
}

TEST_F(Atapado, TickedLotteriesForTheAgenciesOrNoneTicked) {
    inAtapado("R11", [this](TfrmAtapado& f) {
        atapadoChoose(f, "MULTIPLES ANIMALES");
        EXPECT_EQ(f.listado->Items(), (QStringList{"LOTTO 1", "GUACHARO", "PAREJAS"}));
        f.serie->setChecked(true);
        f.numeroSerie->setText("7");
        f.cMonto->setText("0");
        f.agencias->setChecked(true);
        f.cmdAceptar->click();
        EXPECT_EQ(boxes.texts(), QStringList{"Debe seleccionar al menos una Lotería"});
        EXPECT_TRUE(sent().isEmpty());
        f.listado->setChecked(0, true);
        f.listado->setChecked(2, true);
        f.cmdAceptar->click();
    });
    EXPECT_EQ(sent(), "CALL b_tapados('R11','LT1,PAR,','S7','0','MA')");
    EXPECT_EQ(atapadoEntries(), "R11|LOTTO 1|S7|0.00|MA / R11|PAREJAS|S7|0.00|MA");
}

TEST_F(Atapado, ARefusalIsShownTheFormStaysOpenAndNothingIsAudited) {
    signInConsole(*data, kSubBank);
    inAtapado("TODOS", [this](TfrmAtapado& f) {
        f.cnumero->setText("12");
        f.cMonto->setText("5");
        f.cmdAceptar->click();
        EXPECT_EQ(boxes.texts(), QStringList{"El codigo 0001 no pertenece a su red"});
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_EQ(atapadoEntries(), "");
    EXPECT_EQ(auditCount("Tapo Numeros%"), 0);
}

}  // namespace

namespace {

// The number to cap takes digits only: typed letters never enter it (no "000" from "abc"), and a
// pasted text that is no number is named before anything is sent.
TEST_F(Atapado, TheNumberTakesDigitsOnly) {
    struct Case {
        const char* typed;    // through the keys
        const char* pasted;   // set as a paste would
        const char* message;
        const char* stored;
    };
    const Case cases[] = {
        {"abc", nullptr, "Ingrese un Nro!!!!", ""},
        {"1a2b3", nullptr, "Proceso Terminado", "N123"},
        {nullptr, "12a", "El Numero a tapar debe tener solo digitos", ""},
        {nullptr, " 12", "El Numero a tapar debe tener solo digitos", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : c.pasted);
        exec("DELETE FROM tapados2");
        boxes.clear();
        data->Query->SQL.Clear();
        inAtapado("R1", [&](TfrmAtapado& f) {
            f.cnumero->clear();
            if (c.typed) QTest::keyClicks(f.cnumero, c.typed);
            if (c.pasted) f.cnumero->setText(c.pasted);
            f.cMonto->setText("50");
            f.cmdAceptar->click();
        });
        EXPECT_EQ(boxes.texts(), QStringList{c.message});
        EXPECT_EQ(scalar("SELECT IFNULL(MAX(numero), '') FROM tapados2"), c.stored);
        if (std::string(c.stored).empty()) {
            EXPECT_TRUE(sent().isEmpty()) << sent().toStdString();
        }
    }
}

}  // namespace
