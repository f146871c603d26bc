// A sub-bank's percentage list and its maxima list end to end on a signed-in console, opened as the
// sub-bank editor opens them (lapre, Codigo, Nombre, xtopepa, then the form fills itself): the columns
// by premia mode and own-limit flag, the editors' boxes by premia mode, the double click under the
// same right as "Modificar", the one-lottery and set saves, the default rows asked for once per fill
// with "Todas", the copies (the source in the console's sub-tree, the audit after the copy) and the
// maxima list's hidden buttons.
#include "lotteries/Maximos.h"
#include "lotteries/Mmodificar.h"
#include "lotteries/Pmodificar2.h"
#include "lotteries/Porce_new2.h"
#include "lotteries/Porce_new3.h"
#include "lotteries/Porcentajes2.h"
#include "lotteries/ValueFields.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace gvb::test;

namespace {

// Tests the sub-bank percentage list (TfrmPorcentajes2) and the maxima list (TfrmMaximos) by
// opening each one through inList and running the test's code while the form is shown modally. A
// FormDriver runs a callback when a form with a given class name opens. The test reads the results
// after the forms close, from the list of opened form names, audit lines counted with LIKE
// patterns, and single values queried from the database. Each test signs in a console first, and
// some overwrite a sign-in field before opening a list.
constexpr ConsoleIdentity kSubOffice{"0001", "red", false, true};   // zzmocoage "1"
// A second console identity, used by the tests whose list code is R111 and whose copy sources are
// checked against this console's sub-tree.
constexpr ConsoleIdentity kSubSubBank{"R11", "redr", false, true};

// The fixture's openings member keeps the form names the driver saw during the last inList call,
// so a test can ask after the list closes whether an editor was reached.
class Porcentajes2 : public NetworkForms {
protected:
    // Opens a list as the sub-bank editor does; the list fills itself when shown.
    template <class List>
    void inList(const QString& code, const QString& lapre, const QString& xtopepa, const std::function<void(List&)>& inside,
                const std::function<void(FormDriver&)>& more = {}) {
        // Every value is set before ShowModal so that the fill done on show already sees lapre and
        // xtopepa; setting them inside the callback would come after the columns are chosen.
        auto& f = gvb::ui::single<List>();
        f.lapre->setText(lapre);
        f.xtopepa->setText(xtopepa);
        f.setCodigo(code);
        f.setNombre(QStringLiteral("RECEPTOR DE PRUEBA"));
        FormDriver drive;
        // The callback is keyed on the list's own class name, so it runs while the list is up and
        // after its fill.
        drive.when(QString::fromLatin1(List::staticMetaObject.className()), [&](TForm&) { inside(f); });
        // Lets a test register handlers for the editors the list opens, such as TfrmPmodificar2 or
        // TfrmMmodificar; these run nested inside the list's modal show.
        if (more) more(drive);
        f.ShowModal();
        // The driver reports nothing pending only if every registered handler ran, so an editor
        // that never opened fails here.
        EXPECT_FALSE(drive.pending());
        // Copied after the list closes, so it includes the list itself and any editor opened from
        // it.
        openings = drive.openedNames();
    }
    // The result follows the fixed order of this array, which lets tests compare it with a literal
    // list; tado is asked about only when the list's spec has a state, so a list without one never
    // reports it.
    static QStringList shownColumns(gvb::valores::TValueList& f) {
        QStringList out;
        for (const char* c : {"Owner", "Loteria", "XA", "XB", "XC", "XD", "XE", "XF", "XG", "XH", "XI", "XJ", "XK", "XL",
                              "XM", "tado"}) {
            const QString name = QString::fromLatin1(c);
            if (name == u"tado" && f.spec().state == gvb::valores::ListSpec::State::None) continue;
            if (f.Tabla->Columns(name).visible()) out << name;
        }
        return out;
    }
    // Returns -1 when the lottery is not in the grid; select turns that into a failed assertion.
    static int rowOf(gvb::valores::TValueList& f, const QString& lottery) {
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            if (f.Tabla->text("Loteria", r) == lottery) return r;
        return -1;
    }
    // Calls TablaClick after setting the row because the tests expect Pmodificar and bsSkinButton1
    // to be enabled only after this click.
    static void select(gvb::valores::TValueList& f, const QString& lottery) {
        const int row = rowOf(f, lottery);
        ASSERT_GE(row, 0) << lottery.toStdString();
        f.Tabla->setSelectedRow(row);
        f.TablaClick();
    }
    // isVisibleTo is measured against the form, so a box hidden by the editor's own setup is not
    // reported even while the form is shown.
    static QList<int> shownBoxes(gvb::valores::ValueFields& fields, QWidget& form) {
        QList<int> out;
        for (int n = 1; n <= 13; ++n)
            if (fields.box(n)->isVisibleTo(&form)) out << n;
        return out;
    }
    QStringList openings;
};

TEST_F(Porcentajes2, ColumnsByPremiaModeAndOwnLimitFlag) {
    signInConsole(*data, kSubOffice);
    const QStringList all{"Loteria", "XA", "XB", "XC", "XD", "XE", "XF", "XG", "XH", "XI", "XJ", "XK", "XL", "XM", "tado"};
    struct Caso {
        const char* lapre;
        const char* xtopepa;
        QStringList shown;
    };
    // Reading the table: xtopepa SI removes XD and XE in mode 0, which leaves only Loteria and
    // tado, and in mode 1, which leaves XA to XC; mode 3 shows XC to XE; mode 2 and an empty mode
    // show every column.
    for (const Caso& c : {Caso{"0", "NO", {"Loteria", "XD", "XE", "tado"}}, Caso{"0", "SI", {"Loteria", "tado"}},
                          Caso{"1", "NO", {"Loteria", "XA", "XB", "XC", "XD", "XE", "tado"}},
                          Caso{"1", "SI", {"Loteria", "XA", "XB", "XC", "tado"}},
                          Caso{"3", "NO", {"Loteria", "XC", "XD", "XE", "tado"}}, Caso{"2", "NO", all},
                          Caso{"", "NO", all}}) {
        inList<TfrmPorcentajes2>("R11", c.lapre, c.xtopepa, [&](TfrmPorcentajes2& f) {
            EXPECT_EQ(shownColumns(f), c.shown) << c.lapre << " " << c.xtopepa;
            EXPECT_EQ(f.Label8->text(), "8");
        });
    }
    // The singleton keeps its headers after the loop, so they can be read once the form is closed.
    auto& f = gvb::ui::single<TfrmPorcentajes2>();
    EXPECT_EQ(f.Tabla->Columns("tado").header(), "Estado");
    EXPECT_EQ(f.Tabla->Columns("XM").header(), "4Cifras");
    // The maxima list shows its owner and hides nothing, whatever it is given.
    inList<TfrmMaximos>("R11", "0", "SI", [&](TfrmMaximos& m) {
        // all.mid(0, 14) runs from Loteria to XM, so the maxima list shows Owner plus every value
        // column and no tado, even with the lapre and xtopepa that hide most of the percentage
        // list's columns.
        EXPECT_EQ(shownColumns(m), QStringList{"Owner"} + all.mid(0, 14));
        EXPECT_EQ(m.Tabla->Columns("Owner").header(), "Agencia");
        EXPECT_EQ(m.Tabla->text("Owner", 0), "R11");
    });
}

TEST_F(Porcentajes2, EditorBoxesByPremiaMode) {
    signInConsole(*data, kSubOffice);
    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    struct Caso {
        const char* mode;
        QList<int> percentages;   // the sub-bank's editors; the maxima editors show all
    };
    // Percentage editors show boxes 4 and 5 in mode 0, boxes 1 to 5 in mode 1, and all thirteen in
    // modes 3 and 2.
    for (const Caso& c : {Caso{"0", {4, 5}}, Caso{"1", {1, 2, 3, 4, 5}}, Caso{"3", all}, Caso{"2", all}}) {
        FormDriver drive;
        // The returned callback outlives this call, so expected is copied into it. fields is
        // referenced because it belongs to a singleton form that stays alive, and mode is captured
        // only for the failure message.
        auto check = [&](gvb::valores::ValueFields& fields, QList<int> expected) {
            return [&fields, expected, mode = c.mode](TForm& form) {
                EXPECT_EQ(shownBoxes(fields, form), expected) << form.metaObject()->className() << " " << mode;
            };
        };
        auto& one = gvb::ui::single<TfrmPmodificar2>();
        auto& set = gvb::ui::single<TfrmPorce_new2>();
        auto& maxOne = gvb::ui::single<TfrmMmodificar>();
        auto& maxSet = gvb::ui::single<TfrmPorce_new3>();
        drive.when("TfrmPmodificar2", check(*one.fields, c.percentages));
        drive.when("TfrmPorce_new2", check(*set.fields, c.percentages));
        drive.when("TfrmMmodificar", check(*maxOne.fields, all));
        drive.when("TfrmPorce_new3", check(*maxSet.fields, all));
        // lapre2 is set on all four editors before any of them is shown, so every editor reads the
        // same mode.
        for (TForm* form : std::initializer_list<TForm*>{&one, &set, &maxOne, &maxSet})
            gvb::forms::setField(*form, "lapre2", QString::fromLatin1(c.mode));
        set.xboto->setText("1");
        maxSet.xboto->setText("1");
        one.voy->setText("M");
        maxOne.voy->setText("M");
        // The editors open one after another, and the driver runs the check registered under each
        // one's class name.
        for (TForm* form : std::initializer_list<TForm*>{&one, &set, &maxOne, &maxSet}) form->ShowModal();
        EXPECT_FALSE(drive.pending());
    }
}

TEST_F(Porcentajes2, DoubleClickObeysTheRightOfModificar) {
    struct Caso {
        const char* zzmocoage;
        bool opens;
    };
    for (const Caso& c : {Caso{"0", false}, Caso{"1", true}}) {
        signInConsole(*data, kSubOffice);
        // Set after signing in, so it replaces the value the sign-in gave and each pass decides
        // the right on its own.
        data->zzmocoage = QString::fromLatin1(c.zzmocoage);
        inList<TfrmPorcentajes2>("R11", "2", "NO", [&](TfrmPorcentajes2& f) {
            select(f, "TERMINAL");
            EXPECT_EQ(f.Pmodificar->isEnabled(), c.opens);
            // The set button follows the same right as Modificar.
            EXPECT_EQ(f.bsSkinButton1->isEnabled(), c.opens);
            // Column 1 of the selected lottery's row; the editor opens from the double click only
            // when the right is held, which openings shows after the list closes.
            Q_EMIT f.Tabla->CellDblClick(1, rowOf(f, "TERMINAL"));
        });
        EXPECT_EQ(openings.contains("TfrmPmodificar2"), c.opens) << c.zzmocoage;
        inList<TfrmMaximos>("R11", "2", "NO", [&](TfrmMaximos& f) {
            select(f, "TERMINAL");
            EXPECT_EQ(f.Pmodificar->isEnabled(), c.opens);
            Q_EMIT f.Tabla->CellDblClick(1, rowOf(f, "TERMINAL"));
        });
        EXPECT_EQ(openings.contains("TfrmMmodificar"), c.opens) << c.zzmocoage;
    }
}

TEST_F(Porcentajes2, OneLotterySaveSendsTheKeepStateAtTheHeadOffice) {
    signInConsole(*data, kSubOffice);
    inList<TfrmPorcentajes2>(
        "R11", "2", "NO",
        [&](TfrmPorcentajes2& f) {
            select(f, "TERMINAL");
            // Clicking runs the TfrmPmodificar2 handler below inside this call; the button is
            // disabled again once the editor closes.
            f.Pmodificar->click();
            EXPECT_FALSE(f.Pmodificar->isEnabled());
        },
        [&](FormDriver& drive) {
            drive.when("TfrmPmodificar2", [&](TForm&) {
                auto& e = gvb::ui::single<TfrmPmodificar2>();
                EXPECT_EQ(e.agencia->text(), "R11");
                EXPECT_EQ(e.cLoteria->currentText(), "TERMINAL");
                EXPECT_TRUE(e.xestado->isVisibleTo(&e));
                EXPECT_EQ(e.xestado->currentText(), "=");
                EXPECT_EQ(e.A->text(), "0");
                e.B->setText("7,5");   // a whole percentage: refused before anything is sent
                e.H->setText("3,5");
                e.Ii->setText("4,5");
                e.M->setText("2,5");
                e.cmdAgregar->click();
                // The refused save leaves the editor open, so fixing B and clicking again is what
                // closes it.
                EXPECT_TRUE(e.isVisible());
                e.B->setText("8");
                e.cmdAgregar->click();
                EXPECT_FALSE(e.isVisible());
            });
        });
    // Value 9 converted again and value 13 as typed; the state kept.
    EXPECT_EQ(auditCount("porc_rec_uno R11 TERMINAL estado= = valores= 0/8/0/0/0/0/0/3.5/4.5/0/0/0/2,5"), 1);
    // The user-facing audit keeps every value exactly as typed, commas included, and ends with the
    // "=" state.
    EXPECT_EQ(auditCount("Modificar % y Premios Receptor:R11   Loteria : TERMINAL  "
                         "0--8--0--0--0--0--0--3,5--4,5--0--0--0--2,5  Estado  : ="),
              1);
    // 0e0+ turns each stored decimal into a double so the text carries no trailing zeros. The row
    // keeps its previous estado_lot because "=" was sent.
    EXPECT_EQ(scalar("SELECT CONCAT(estado_lot, ' ', 0e0+valor_por_ter, ' ', 0e0+valor_arr, ' ', 0e0+valor_esq_ter) "
                     "FROM porcentaje_receptor WHERE codigo_age = 'R11' AND codigo_lot = 'TERMINAL'"),
              "D 8 4.5 2.5");
}

TEST_F(Porcentajes2, SetEditorsSaveAndTheListRefills) {
    signInConsole(*data, kSubSubBank);
    inList<TfrmPorcentajes2>(
        "R111", "2", "NO", [&](TfrmPorcentajes2& f) { f.bsSkinButton1->click(); },
        [&](FormDriver& drive) {
            drive.when("TfrmPorce_new2", [&](TForm&) {
                auto& e = gvb::ui::single<TfrmPorce_new2>();
                // At this console the set editor's state box is hidden, unlike the one-lottery
                // editor at the head-office console.
                EXPECT_FALSE(e.xestado->isVisibleTo(&e));
                EXPECT_EQ(e.cCodigo->text(), "R111");
                // Only the first value is typed, and every other value goes to the audit as "=".
                e.A->setText("9");
                e.cmdAgregar->click();
            });
        });
    std::string values = "9";
    // Builds the audit's value part: "9" followed by twelve "--=", which makes thirteen values.
    for (int i = 0; i < 12; ++i) values += "--=";
    EXPECT_EQ(auditCount("Modificar % y Premios Receptor:R111  RECEPTOR DE PRUEBA  Loterias :   " + values + " Estado: ="), 1);
    // The single set save reached eight rows of R111.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM porcentaje_receptor WHERE codigo_age = 'R111' AND valor_por = 9"), "8");
    inList<TfrmMaximos>(
        "R111", "2", "NO", [&](TfrmMaximos& f) { f.bsSkinButton1->click(); },
        [&](FormDriver& drive) {
            drive.when("TfrmPorce_new3", [&](TForm&) {
                auto& e = gvb::ui::single<TfrmPorce_new3>();
                // The maxima set editor has no xestado widget at all, not just a hidden one.
                EXPECT_EQ(e.xestado, nullptr);
                e.cLoteria->setCurrentIndex(2);   // "TODAS C/SIGNO"
                // D is the fourth value, which is why 750 is the fourth field of the audit below;
                // the audit also names R11 as the bank.
                e.D->setText("750");
                e.cmdAgregar->click();
            });
        });
    EXPECT_EQ(auditCount("Modificar Valores Maximos Receptor:R111  RECEPTOR DE PRUEBA   Banca:R11  Loterias :   "
                         "=--=--=--750--=--=--=--=--=--=--=--=--="),
              1);
    // Only TRIPLE A carries the new tope_tri afterwards, so this choice wrote a single lottery.
    EXPECT_EQ(scalar("SELECT GROUP_CONCAT(codigo_lot) FROM maximos_receptor WHERE codigo_ban = 'R111' AND tope_tri = 750"),
              "TRIPLE A");
}

TEST_F(Porcentajes2, DefaultRowsAreAskedForOncePerFillWithTodas) {
    signInConsole(*data, kSubOffice);
    // With no source rows, the creation request logs loterias=0 and the list stays empty.
    exec("DELETE FROM loterias_banca2");   // the server has nothing to create
    inList<TfrmPorcentajes2>("R111", "2", "NO", [&](TfrmPorcentajes2& f) {
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        f.r2->click();
        f.r3->click();
    });
    // Only one creation request is logged for this whole list session, including the two radio
    // clicks.
    EXPECT_EQ(auditCount("porc_rec_crea R111 loterias=0"), 1);
    inList<TfrmMaximos>("R111", "2", "NO", [&](TfrmMaximos& f) {
        f.r4->click();
        f.r1->click();
    });
    // The maxima list logs two creation requests over its session with the r4 and r1 clicks.
    EXPECT_EQ(auditCount("porc_max_crea R111 loterias=0"), 2);
}

TEST_F(Porcentajes2, MaximaCopyAtASubBankConsole) {
    signInConsole(*data, kSubSubBank);
    // This row belongs to R2, which the test below uses as a source outside this console's
    // sub-tree.
    exec("INSERT INTO maximos_receptor (codigo_ban, codigo_lot, tope_tri) VALUES ('R2', 'TERMINAL', 55)");
    inList<TfrmMaximos>("R111", "2", "NO", [&](TfrmMaximos& f) {
        ASSERT_EQ(f.Tabla->RowCount(), 8);
        // Outside its sub-tree, or its own code: nothing at all.
        for (const char* source : {"R2", "R11"}) {
            // The queued answer is what the copy button's input box returns. Neither source shows
            // a message or changes the rows.
            boxes.inputAnswers.push_back(QString::fromLatin1(source));
            f.bsSkinButton2->click();
            EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Message), 0) << source;
            EXPECT_EQ(f.Tabla->RowCount(), 8);
        }
        // A source without rows.
        boxes.inputAnswers.push_back(QStringLiteral("R1111"));
        f.bsSkinButton2->click();
        EXPECT_EQ(boxes.last(), "No Existen Datos para Copiar");
        // A copy from a source without rows leaves the grid empty, not as it was.
        EXPECT_EQ(f.Tabla->RowCount(), 0);
        // A good one.
        exec("INSERT INTO maximos_receptor (codigo_ban, codigo_lot, tope_tri) VALUES ('R1111', 'TERMINAL', 77)");
        boxes.inputAnswers.push_back(QStringLiteral("R1111"));
        f.bsSkinButton2->click();
        EXPECT_EQ(f.Tabla->RowCount(), 8);
        // The copied source value now sits in TERMINAL's XD cell.
        EXPECT_EQ(f.Tabla->Cells("XD", rowOf(f, "TERMINAL")).AsInteger(), 77);
    });
    EXPECT_EQ(auditCount("Modificar Maximos: Se copiaron valores del Receptor -> R1111 para el -> R111"), 1);
    // Only the good copy was audited; the three refused or empty attempts logged nothing with that
    // text.
    EXPECT_EQ(auditCount("%Se copiaron%"), 1);
    EXPECT_EQ(scalar("SELECT 0e0+tope_tri FROM maximos_receptor WHERE codigo_ban = 'R111' AND codigo_lot = 'TERMINAL'"), "77");
}

TEST_F(Porcentajes2, PercentageCopyRunsOnceAndAuditsOnlyWhatHappened) {
    signInConsole(*data, kSubSubBank);
    exec("INSERT INTO porcentaje_receptor (codigo_age, codigo_lot, estado_lot, valor_por, tope_ter) VALUES "
         "('R1111', 'TERMINAL', 'A', 33, 900)");
    // This console's own maxima cap TERMINAL at 500, below the source's 900.
    exec("INSERT INTO maximos_receptor (codigo_ban, codigo_lot, tope_ter) VALUES ('R11', 'TERMINAL', 500)");
    inList<TfrmPorcentajes2>("R111", "2", "NO", [&](TfrmPorcentajes2& f) {
        // Over the console's own maxima: the server's refusal, no audit, nothing copied.
        boxes.inputAnswers.push_back(QStringLiteral("R1111"));
        f.bsSkinButton2->click();
        EXPECT_EQ(boxes.last(), "Los valores del origen superan los maximos de su banca");
        EXPECT_EQ(auditCount("%Se copiaron%"), 0);
        // Lowering the source's value under the 500 cap lets the second attempt go through.
        exec("UPDATE porcentaje_receptor SET tope_ter = 400 WHERE codigo_age = 'R1111'");
        boxes.inputAnswers.push_back(QStringLiteral("R1111"));
        f.bsSkinButton2->click();
        EXPECT_EQ(f.Tabla->text("XA", rowOf(f, "TERMINAL")), "33");
    });
    EXPECT_EQ(auditCount("Modificar % y Premios Receptor: Se copiaron valores del Receptor -> R1111 para el -> R111"), 1);
    // The server-side record reports one lottery copied.
    EXPECT_EQ(auditCount("porc_rec_copiar R111 desde R1111 loterias=1"), 1);
    // Compares audit ids: the client's "Se copiaron" line has a higher id than the server's copy
    // record, so it was written after the copy.
    EXPECT_EQ(scalar("SELECT (SELECT MAX(id) FROM auditoria WHERE operacion LIKE '%Se copiaron%') > "
                     "(SELECT MAX(id) FROM auditoria WHERE operacion LIKE 'porc_rec_copiar R111 desde R1111 loterias=%')"),
              "1");
}

TEST_F(Porcentajes2, MaximaHiddenButtons) {
    signInConsole(*data, kSubOffice);
    inList<TfrmMaximos>(
        "R11", "1", "NO",
        [&](TfrmMaximos& f) {
            // The three buttons are hidden, but the clicks below still run their handlers.
            EXPECT_FALSE(f.cmdAgregar->isVisibleTo(&f));
            EXPECT_FALSE(f.cmdEliminar->isVisibleTo(&f));
            EXPECT_FALSE(f.cmdVaciar->isVisibleTo(&f));
            select(f, "CUATRO");
            // Each confirm answer is used by the next confirmation box, in the order pushed.
            boxes.confirmAnswers.push_back(true);
            f.cmdEliminar->click();
            EXPECT_EQ(boxes.last(), "Esta seguro de eliminar: \n-La Loteria:CUATRO");
            EXPECT_EQ(f.Tabla->RowCount(), 7);
            f.cmdAgregar->click();   // the editor refills the list
            EXPECT_EQ(f.Tabla->RowCount(), 8);
            // Refusing the confirmation leaves all eight rows.
            boxes.confirmAnswers.push_back(false);
            f.cmdVaciar->click();
            EXPECT_EQ(f.Tabla->RowCount(), 8);
            boxes.confirmAnswers.push_back(true);
            f.cmdVaciar->click();
            EXPECT_EQ(f.Tabla->RowCount(), 0);
        },
        [&](FormDriver& drive) {
            drive.when("TfrmMmodificar", [&](TForm&) {
                auto& e = gvb::ui::single<TfrmMmodificar>();
                EXPECT_EQ(e.windowTitle(), "...::: Agregar Maximos a Receptores :::...");
                EXPECT_TRUE(e.cLoteria->isVisibleTo(&e));
                EXPECT_EQ(e.cLoteria->count(), 8);
                EXPECT_EQ(e.agencia->text(), "R11");
                e.cLoteria->setCurrentText("CUATRO");
                e.E->setText("250");
                e.cmdAgregar->click();
            });
        });
    // Each of the four audits is matched once: the server delete of one row, the editor's server
    // save, the client line for the added CUATRO maximum with the console's code as Banca, and the
    // empty table after emptying.
    EXPECT_EQ(auditCount("DelMax02 R11 CUATRO filas=1"), 1);
    EXPECT_EQ(auditCount("porc_max_uno R11 CUATRO%"), 1);
    EXPECT_EQ(auditCount("Modificar Maximos y % a :R11  Banca:0001  Loteria : CUATRO  =--=--=--=--250--=--=--=--=--=--=--=--="),
              1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM maximos_receptor WHERE codigo_ban = 'R11'"), "0");
}

}  // namespace
