// Messages to the agencies' terminals: the list TfrmMensa (its filters and statements, the pickers,
// the three deletions of its pop-up menu) and the posting dialog TfrmCargamensa, on consoles signed
// in for real, checked by the rows in mensajes, the audit trail and the boxes shown.
#include "core/BuscoAge.h"
#include "core/BuscoRece.h"
#include "network/Cargamensa.h"
#include "network/Mensa.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <vector>

using namespace gvb::test;

namespace {

// Box texts the dialogs show: the first when the multiple choice is accepted with nothing ticked,
// the second once after a post, however many rows that post stores.
const QString kMensaNone = QStringLiteral("Debe seleccionar al menos una Agencia");
const QString kMensaDone = QStringLiteral("Proceso Terminado");

// Fixture for the list and the posting dialog: it adds two agencies under R11, signs in a console
// with a fixed business date, seeds mensajes rows in a known id order, and reads them back from
// the table and from the grid as comma-joined "banca/agencia" strings.
class MensaForms : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        // The inserts below rely on the base set-up, so they are skipped after a fatal failure
        // there.
        if (HasFatalFailure()) return;
        // Four direct agencies of R11, one of them with a one-character code.
        exec("INSERT INTO agencias_banca (codigo_age, codigo_ban, nombre_age) VALUES "
             "('5', 'R11', 'agencia cinco'), ('B11', 'R11', 'BODEGA NORTE')");
    }
    // The date is set after signInConsole so that it is the one in force; the dialogs then default
    // both dates to 2026-12-14, which the expected rows and audit texts repeat.
    void signIn(const ConsoleIdentity& who) {
        signInConsole(*data, who);
        // The business date of the sign-in: the fixture's day.
        data->SAno = 2026, data->SMes = 12, data->SDia = 14;
    }
    // Every seeded row runs from 2026-12-14 to 2026-12-20 with tipo 'R'; bank, agency and text
    // pass through q before joining the statement, and the grid later reads fecha2 back as
    // 2026-12-20.
    void message(const std::string& bank, const std::string& agency, const std::string& text = "m") {
        exec("INSERT INTO mensajes (cod_banca, cod_agencia, fecha1, fecha2, mensaje, tipo) VALUES (" + q(bank) + "," +
             q(agency) + ", '2026-12-14', '2026-12-20', " + q(text) + ", 'R')");
    }
    // The rows the fixture's tests share: posted under sub-banks, for every sub-bank, to every agency.
    void someMessages() {
        // Rows are inserted in this order, so their ids follow it and every expected list below is
        // written in the same order; "TT" appears both as a bank and as an agency.
        for (const auto& [b, a] : std::vector<std::pair<std::string, std::string>>{
                 {"TT", "TT"}, {"R1", "A1"}, {"R1", "TT"}, {"TT", "A11"}, {"R11", "A11"}, {"R111", "A111"},
                 {"R2", "A2"}, {"R1111", "A1111"}})
            message(b, a);
    }
    // GROUP_CONCAT yields NULL on an empty table, so IFNULL turns that into ""; otherwise the
    // result looks like "TT/TT,R1/A1".
    std::string messages() {
        return scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT(cod_banca, '/', cod_agencia) ORDER BY id), '') FROM mensajes");
    }
    // The grid's rows as "banca/agencia", in the grid's order.
    static QString listed(TfrmMensa& f) {
        QStringList l;
        // Each row adds one "banca/agencia" entry with exactly one slash, so counting '/' in such
        // a string gives the row count, as the filter and deletion tests do.
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            l << f.Tabla->text(QStringLiteral("cod_banca"), r) + "/" + f.Tabla->text(QStringLiteral("cod_agencia"), r);
        return l.join(',');
    }
    // Returns -1 when no row matches; passing that to setSelectedRow leaves no row selected.
    static int rowOf(TfrmMensa& f, const QString& bank, const QString& agency) {
        for (int r = 0; r < f.Tabla->RowCount(); ++r)
            if (f.Tabla->text(QStringLiteral("cod_banca"), r) == bank &&
                f.Tabla->text(QStringLiteral("cod_agencia"), r) == agency)
                return r;
        return -1;
    }
    // Shows the list, runs the script inside it.
    void withList(const std::function<void(TfrmMensa&)>& script) {
        // The script is registered before ShowModal and runs while the form is shown; pending()
        // being false afterwards proves that it ran.
        auto& f = gvb::ui::single<TfrmMensa>();
        drive.when(QStringLiteral("TfrmMensa"), [&](TForm&) { script(f); });
        f.ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // The statement text Query1 holds last, which is the one the list ran to fill the grid.
    QString lastStatement() const { return data->Query1->SQL.Text(); }

    FormDriver drive;
};

TEST_F(MensaForms, ListStartsWithEveryMessageOrTheSubBanksOwn) {
    someMessages();
    signIn(kHeadOffice);
    withList([&](TfrmMensa& f) {
        EXPECT_EQ(f.Caption(), ".:: Mensajeria ::.");
        EXPECT_EQ(f.xbr->text(), "TODOS ");
        EXPECT_EQ(f.cLoteriar->text(), "TODOS ");
        EXPECT_EQ(f.xba->text(), "TODAS ");
        EXPECT_EQ(f.XSQL, "SELECT codigo_ban,nombre_ban FROM datos_banca");
        EXPECT_EQ(f.XSQL1, "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca");
        EXPECT_EQ(lastStatement(), "SELECT * FROM mensajes");
        EXPECT_EQ(listed(f), "TT/TT,R1/A1,R1/TT,TT/A11,R11/A11,R111/A111,R2/A2,R1111/A1111");
        EXPECT_EQ(f.Total->text(), "8");
        // fecha2 comes back as a date value, not as text.
        EXPECT_EQ(f.Tabla->Cells(QStringLiteral("fecha2"), 0).AsDate(), QDate(2026, 12, 20));
    });
}

TEST_F(MensaForms, FiltersChooseTheStatement) {
    someMessages();
    struct Caso {
        const ConsoleIdentity* who;
        QString receiver, agency, statement, rows;
    };
    // Tracing the R1 case: TT/A11 stays as a message to one of R1's agencies although it was
    // posted under TT, R1/TT stays through cod_banca='R1', and TT/TT and R2/A2 drop out, leaving
    // six rows.
    const std::vector<Caso> cases = {
        {&kHeadOffice, "TODOS ", "TODAS ", "SELECT * FROM mensajes",
         "TT/TT,R1/A1,R1/TT,TT/A11,R11/A11,R111/A111,R2/A2,R1111/A1111"},
        // The messages of the sub-tree's agencies, whoever posted them, and those posted under the
        // sub-tree to all its agencies.
        {&kHeadOffice, "R1 NORTE", "TODAS ",
         "SELECT * FROM mensajes where EsMiAg(cod_agencia,'R1')='SI' or cod_banca='R1' or esmirec(cod_banca,'R1')='SI'",
         "R1/A1,R1/TT,TT/A11,R11/A11,R111/A111,R1111/A1111"},
        {&kHeadOffice, "R11 NORTE CENTRO", "A11 AGENCIA NORTE CENTRO",
         "SELECT * FROM mensajes where cod_banca='R11' and cod_agencia='A11'", "R11/A11"},
        {&kHeadOffice, "TODOS ", "A11 AGENCIA NORTE CENTRO", "SELECT * FROM mensajes where cod_agencia='A11'",
         "TT/A11,R11/A11"},
        {&kSubBank, "R11 ", "TODAS ",
         "SELECT * FROM mensajes where EsMiAg(cod_agencia,'R11')='SI' or cod_banca='R11' or esmirec(cod_banca,'R11')='SI'",
         "TT/A11,R11/A11,R111/A111,R1111/A1111"},
        {&kSubBank, "R111 CENTRO UNO", "TODAS ",
         "SELECT * FROM mensajes where EsMiAg(cod_agencia,'R111')='SI' or cod_banca='R111' or "
         "esmirec(cod_banca,'R111')='SI'",
         "R111/A111,R1111/A1111"},
    };
    // Signing in again per case changes the console, and withList shows the list afresh so that
    // its starting filters come from that console.
    for (const auto& c : cases) {
        signIn(*c.who);
        withList([&](TfrmMensa& f) {
            f.cLoteriar->setText(c.receiver);
            f.cLoteria->setText(c.agency);
            f.Actualizar();
            EXPECT_EQ(lastStatement(), c.statement);
            EXPECT_EQ(listed(f), c.rows) << c.statement.toStdString();
            // Total shows the grid's row count, which is one per '/' in the expected rows.
            EXPECT_EQ(f.Total->text(), QString::number(c.rows.count('/')));
        });
    }
}

// A sub-bank console starts on its own code with both picker statements limited to its sub-tree;
// choosing another sub-bank puts that bank's text in xbr, resets the agency filter and its label
// to "TODAS ", points the agency picker at that sub-bank and reloads the grid.
TEST_F(MensaForms, ChoosingASubBankResetsTheAgencyAndItsPicker) {
    someMessages();
    signIn(kSubBank);
    withList([&](TfrmMensa& f) {
        EXPECT_EQ(f.cLoteriar->text(), "R11 ");
        EXPECT_EQ(f.XSQL, "SELECT codigo_ban,nombre_ban FROM datos_banca where esmirec(codigo_ban,'R11')='SI'");
        EXPECT_EQ(f.XSQL1, "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE codigo_ban='R11'");
        f.cLoteria->setText("A11 AGENCIA NORTE CENTRO");
        QString extra;
        // The sub-bank picker's first row is the console's own code; the script then picks R111 by
        // its code in column 0.
        drive.when(QStringLiteral("TfrmBuscoRece"), [&](TForm& p) {
            auto& picker = static_cast<TfrmBuscoRece&>(p);
            extra = picker.Tabla->text(0, 0);   // the console's own code as the extra first row
            for (int r = 0; r < picker.Tabla->RowCount(); ++r)
                if (picker.Tabla->text(0, r) == "R111") picker.Elegir(r);
        });
        f.xbrClick();
        EXPECT_EQ(extra, "R11");
        EXPECT_EQ(f.xbr->text(), "R111 CENTRO UNO");
        EXPECT_EQ(f.cLoteria->text(), "TODAS ");
        EXPECT_EQ(f.xba->text(), "TODAS ");
        EXPECT_EQ(f.XSQL1, "SELECT codigo_age,nombre_age,codigo_ban FROM agencias_banca WHERE codigo_ban='R111'");
        // Only R111's sub-tree is left: R111/A111 and R1111/A1111.
        EXPECT_EQ(listed(f), "R111/A111,R1111/A1111");
        // The agency picker with its "TODAS" row; a closed picker keeps the choice.
        drive.when(QStringLiteral("TfrmBuscoAge"), [&](TForm& p) {
            auto& picker = static_cast<TfrmBuscoAge&>(p);
            EXPECT_EQ(picker.Tabla->text(0, 0), "TODAS");
            EXPECT_EQ(picker.Tabla->RowCount(), 2);
        });
        f.xbaClick();
        EXPECT_EQ(f.xba->text(), "TODAS ");
    });
}

// ---------------------------------------------------------------------------------------- posting

struct MensaPost {
    QString receiver;          // elreso
    QString filter;            // "TODAS LAS AGENCIAS" or "SELECCION MULTIPLE"
    // Matched against Combo, which holds the codes that pair with listado's lines by position.
    QStringList tick;          // codes to tick
    QString text = "Cierre a las 8";
    // "Recurrente" is stored as tipo 'R' and "Una Vez" as '1'.
    QString type = "Recurrente";
};

class MensaPosting : public MensaForms {
protected:
    // Posts through the dialog; returns the dialog's result (mrOk: it closed after posting).
    int post(const MensaPost& p, QStringList* offered = nullptr) {
        // elreso is set before ShowModal; inside the shown dialog the script fills text, type and
        // filter, optionally records what is offered, ticks the lines whose Combo code was asked
        // for and clicks Aceptar; the result is mrOk only when the dialog closed after posting.
        auto& e = gvb::ui::single<TfrmCargamensa>();
        e.elreso->setText(p.receiver);
        drive.when(QStringLiteral("TfrmCargamensa"), [&](TForm&) {
            e.textoMensaje->setText(p.text);
            e.cTipo->setCurrentText(p.type);
            e.filtro->setCurrentText(p.filter);
            // Each offered line gets "=" and the Combo code at the same index appended, as in "5
            // AGENCIA CINCO=5", which shows the two lists pair up by position.
            if (offered) {
                *offered = e.listado->Items();
                for (int i = 0; i < e.Combo->count(); ++i) (*offered)[i] += "=" + e.Combo->itemText(i);
            }
            for (int i = 0; i < e.Combo->count(); ++i)
                if (p.tick.contains(e.Combo->itemText(i))) e.listado->setChecked(i, true);
            e.cmdAceptar->click();
        });
        return e.ShowModal();
    }
};

// Each case empties mensajes, the audit trail and the boxes, posts once, then checks the stored
// rows, the audits and the single "Proceso Terminado".
TEST_F(MensaPosting, AllAgenciesOrTheTickedOnes) {
    signIn(kHeadOffice);
    struct Caso {
        MensaPost post;
        std::string rows;   // banca/agencia/tipo/mensaje
        int audits;
        QString audit;
    };
    // A 200-character text, which is stored and audited as its first 150 characters.
    const QString long200(200, QLatin1Char('x'));
    // "All agencies" stores one row with agency TT and one audit naming "todas las taquillas"; a
    // multiple choice stores one row and one audit per ticked code, each audit carrying the type,
    // the two dates and the text.
    const std::vector<Caso> cases = {
        {{"R11 NORTE CENTRO", "TODAS LAS AGENCIAS", {}}, "R11/TT/R/Cierre a las 8", 1,
         "Creo mensaje todas las taquillas Banca: R11 R 2026-12-14 2026-12-14 Cierre a las 8"},
        {{"TODOS ", "TODAS LAS AGENCIAS", {}, "A todos", "Una Vez"}, "TT/TT/1/A todos", 1,
         "Creo mensaje todas las taquillas Banca: TT 1 2026-12-14 2026-12-14 A todos"},
        // "5" is sent as "05"; the server stores the agency's own code.
        {{"R11 NORTE CENTRO", "SELECCION MULTIPLE", {"5", "A11", "B11"}, "Tres"},
         "R11/5/R/Tres,R11/A11/R/Tres,R11/B11/R/Tres", 3,
         "Creo mensaje para la taquilla: 05 Banca: R11 R 2026-12-14 2026-12-14 Tres"},
        {{"R11 NORTE CENTRO", "SELECCION MULTIPLE", {"A11"}, long200}, "R11/A11/R/" + std::string(150, 'x'), 1,
         "Creo mensaje para la taquilla: A11 Banca: R11 R 2026-12-14 2026-12-14 " + QString(150, QLatin1Char('x'))},
        {{"TODOS ", "SELECCION MULTIPLE", {"A2"}}, "TT/A2/R/Cierre a las 8", 1,
         "Creo mensaje para la taquilla: A2 Banca: TT R 2026-12-14 2026-12-14 Cierre a las 8"},
    };
    for (const auto& c : cases) {
        exec("DELETE FROM mensajes");
        exec("DELETE FROM auditoria");
        boxes.clear();
        EXPECT_EQ(post(c.post), gvb::ui::mrOk);
        EXPECT_EQ(scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('/', cod_banca, cod_agencia, tipo, mensaje) ORDER BY id), "
                         "'') FROM mensajes"),
                  c.rows);
        // auditCount takes a LIKE pattern, so "Creo mensaje %" counts every posting audit of the
        // case.
        EXPECT_EQ(auditCount("Creo mensaje %"), c.audits) << c.rows;
        EXPECT_EQ(auditCount(c.audit.toStdString()), 1) << c.audit.toStdString();
        EXPECT_EQ(boxes.texts(), QStringList{kMensaDone});
    }
}

// Empty and blank-only texts are refused with the same box, before any row or audit is written.
TEST_F(MensaPosting, AnEmptyMessageIsNamedAndNothingIsPosted) {
    signIn(kHeadOffice);
    for (const QString& text : {QString(), QStringLiteral("   ")}) {
        exec("DELETE FROM mensajes");
        boxes.clear();
        EXPECT_NE(post({"TODOS ", "TODAS LAS AGENCIAS", {}, text}), gvb::ui::mrOk);
        EXPECT_EQ(boxes.texts(), QStringList{"Debe escribir el Mensaje"});
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM mensajes"), "0");
        EXPECT_EQ(auditCount("Creo mensaje %"), 0);
    }
}

// For R11 the choice offers its three agencies as code, two spaces and the upper-cased name
// ("agencia cinco" shows as "AGENCIA CINCO"); accepting with nothing ticked shows kMensaNone and
// keeps the dialog open.
TEST_F(MensaPosting, WhatTheMultipleChoiceOffers) {
    signIn(kHeadOffice);
    QStringList offered;
    MensaPost p{"R11 NORTE CENTRO", "SELECCION MULTIPLE", {}};
    EXPECT_NE(post(p, &offered), gvb::ui::mrOk);   // nothing ticked: the dialog stays open
    EXPECT_EQ(boxes.texts(), QStringList{kMensaNone});
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(offered, (QStringList{"5  AGENCIA CINCO=5", "A11  AGENCIA NORTE CENTRO=A11", "B11  BODEGA NORTE=B11"}));
    // Every sub-bank: every agency.
    p.receiver = "TODOS ";
    post(p, &offered);
    EXPECT_EQ(offered.size(), std::stoi(scalar("SELECT COUNT(*) FROM agencias_banca")));
    // "TODAS LAS AGENCIAS": one line, nothing to tick.
    auto& e = gvb::ui::single<TfrmCargamensa>();
    // The dialog is shown without clicking Aceptar, so the script only inspects the state each
    // showing starts from.
    drive.when(QStringLiteral("TfrmCargamensa"), [&](TForm&) {
        EXPECT_EQ(e.listado->Count(), 0);   // emptied and disabled at every showing
        EXPECT_FALSE(e.listado->isEnabled());
        EXPECT_EQ(e.filtro->currentText(), "TODAS LAS AGENCIAS");
        // Switching away and back rebuilds listado as the single disabled line " TODAS LAS
        // AGENCIAS ".
        e.filtro->setCurrentText("SELECCION MULTIPLE");
        e.filtro->setCurrentText("TODAS LAS AGENCIAS");
        EXPECT_EQ(e.listado->Items(), QStringList{" TODAS LAS AGENCIAS "});
        EXPECT_FALSE(e.listado->isEnabled());
        // fecha starts on the signed-in business date and the text box starts empty.
        EXPECT_EQ(e.fecha->Date(), QDate(2026, 12, 14));
        EXPECT_EQ(e.textoMensaje->text(), "");
    });
    e.ShowModal();
}

// The type box keeps its last choice across showings while the dates go back to the business date:
// the first post stores tipo '1' from an empty type with the picked dates, and the second and
// third store 'R' from 2026-12-14 to 2026-12-14.
TEST_F(MensaPosting, TypeKeepsItsLastChoiceAndDatesComeFromThePickers) {
    signIn(kHeadOffice);
    auto& e = gvb::ui::single<TfrmCargamensa>();
    e.elreso->setText("R1 NORTE");
    drive.when(QStringLiteral("TfrmCargamensa"), [&](TForm&) {
        EXPECT_EQ(e.cTipo->currentText(), "");   // starts empty: posted as once
        e.textoMensaje->setText("uno");
        e.fecha->setDate(QDate(2026, 12, 24));
        e.fechaFinal->setDate(QDate(2027, 1, 6));
        e.cmdAceptar->click();
    });
    e.ShowModal();
    drive.when(QStringLiteral("TfrmCargamensa"), [&](TForm&) {
        e.cTipo->setCurrentText("Recurrente");
        e.textoMensaje->setText("dos");
        e.cmdAceptar->click();
    });
    e.ShowModal();
    drive.when(QStringLiteral("TfrmCargamensa"), [&](TForm&) {
        EXPECT_EQ(e.cTipo->currentText(), "Recurrente");
        e.textoMensaje->setText("tres");
        e.cmdAceptar->click();
    });
    e.ShowModal();
    EXPECT_EQ(rows("SELECT cod_banca, cod_agencia, fecha1, fecha2, mensaje, tipo FROM mensajes ORDER BY id"),
              (Rows{{"R1", "TT", "2026-12-24", "2027-01-06", "uno", "1"},
                    {"R1", "TT", "2026-12-14", "2026-12-14", "dos", "R"},
                    {"R1", "TT", "2026-12-14", "2026-12-14", "tres", "R"}}));
}

// The server refuses R2 to the sub-bank console R11, and its text is shown unchanged.
TEST_F(MensaPosting, AFailedPostIsShownAndNeitherAuditedNorFinished) {
    signIn(kSubBank);
    // A sub-bank outside the console's network: the server refuses.
    EXPECT_NE(post({"R2 SUR", "SELECCION MULTIPLE", {"A2"}}), gvb::ui::mrOk);
    EXPECT_EQ(boxes.texts(), QStringList{"El codigo R2 no pertenece a su red"});
    // The right taken away after the sign-in.
    boxes.clear();
    // Replaces the 13th character of the user's nivel_ban with '0' and keeps the rest; the refusal
    // that follows comes even though the console signed in while that character was still
    // unchanged.
    exec("UPDATE usuarios_banca SET nivel_ban = CONCAT(LEFT(nivel_ban, 12), '0', SUBSTRING(nivel_ban, 14)) "
         "WHERE usuario_ban = 'redr'");
    EXPECT_NE(post({"R11 ", "TODAS LAS AGENCIAS", {}}), gvb::ui::mrOk);
    EXPECT_EQ(boxes.texts(), QStringList{"No tiene permiso para esta operacion"});
    // Neither refusal stores a row or writes an audit.
    EXPECT_EQ(messages(), "");
    EXPECT_EQ(auditCount("Creo mensaje %"), 0);
}

// ---------------------------------------------------------------------------------------- deleting

TEST_F(MensaForms, TheThreeDeletionsSendWhatTheRowNames) {
    // Each case reseeds all eight rows, selects the named row and triggers the pop-up action by
    // its object name: BorrarAgencia1 removes only the row with that bank and agency (on TT/A11 it
    // leaves R11/A11), BorrarReceptor1 removes every row of that bank (R1/A1 and R1/TT), and
    // BorrarTodo1 empties the table.
    someMessages();
    signIn(kHeadOffice);
    struct Caso {
        QString action, bank, agency;
        std::string left, audit;
    };
    const std::vector<Caso> cases = {
        {"BorrarAgencia1", "R1", "A1", "TT/TT,R1/TT,TT/A11,R11/A11,R111/A111,R2/A2,R1111/A1111",
         "Borro Mensaje para el Receptor: TODOS   Agencia : A1"},
        {"BorrarReceptor1", "R1", "A1", "TT/TT,TT/A11,R11/A11,R111/A111,R2/A2,R1111/A1111",
         "Borro Mensaje para EL Receptor: TODOS   Agencia : TT"},
        {"BorrarAgencia1", "TT", "A11", "TT/TT,R1/A1,R1/TT,R11/A11,R111/A111,R2/A2,R1111/A1111",
         "Borro Mensaje para el Receptor: TODOS   Agencia : A11"},
        {"BorrarTodo1", "R2", "A2", "", "Borro Mensaje para Todos Los Receptores"},
    };
    for (const auto& c : cases) {
        exec("DELETE FROM mensajes");
        someMessages();
        boxes.clear();
        // One Yes is queued for the single confirmation each deletion asks for.
        boxes.confirmAnswers = {true};
        withList([&](TfrmMensa& f) {
            f.Tabla->setSelectedRow(rowOf(f, c.bank, c.agency));
            f.findChild<QAction*>(c.action)->trigger();
            // Total follows the reloaded grid.
            EXPECT_EQ(f.Total->text(), QString::number(f.Tabla->RowCount()));
            EXPECT_EQ(f.Tabla->RowCount(), std::count(c.left.begin(), c.left.end(), '/'));
        });
        EXPECT_EQ(messages(), c.left) << c.action.toStdString();
        EXPECT_EQ(auditCount(c.audit), 1) << c.audit;
        // Each deletion asks exactly one question, titled "Advertencia", with no icon and Yes as
        // the default.
        ASSERT_EQ(boxes.events.size(), 1u);
        EXPECT_EQ(boxes.events[0].kind, gvb::ui::DialogEvent::Confirm);
        EXPECT_EQ(boxes.events[0].title, "Advertencia");
        EXPECT_EQ(boxes.events[0].icon, gvb::ui::Icon::None);
        EXPECT_TRUE(boxes.events[0].defaultYes);
    }
    // boxes is cleared in each case, so events[0] here is the question of the last case,
    // BorrarTodo1.
    EXPECT_EQ(boxes.events[0].text, "Borrará Todos los mensajes de Todos los Receptores , ¿Esta Seguro de Esto?");
}

// Without a selected row the agency and receiver deletions ask nothing; with a row, three No
// answers give three questions and leave all eight rows and no audit.
TEST_F(MensaForms, NothingIsDeletedWithoutARowOrWithoutAYes) {
    someMessages();
    signIn(kHeadOffice);
    withList([&](TfrmMensa& f) {
        f.Tabla->setSelectedRow(-1);
        f.BorrarAgenciaClick();
        f.BorrarReceptorClick();
        EXPECT_TRUE(boxes.events.empty());
        f.Tabla->setSelectedRow(0);
        boxes.confirmAnswers = {false, false, false};
        f.BorrarAgenciaClick();
        f.BorrarReceptorClick();
        f.BorrarTodoClick();
        EXPECT_EQ(boxes.count(gvb::ui::DialogEvent::Confirm), 3);
    });
    EXPECT_EQ(messages(), "TT/TT,R1/A1,R1/TT,TT/A11,R11/A11,R111/A111,R2/A2,R1111/A1111");
    EXPECT_EQ(auditCount("Borro Mensaje%"), 0);
}

// At a sub-bank console BorrarTodo asks nothing and does nothing, and so does the receiver
// deletion on a row posted under TT; the agency deletion still removes that row and audits it
// under R11.
TEST_F(MensaForms, ASubBankConsoleNeverDeletesEverySubBanksMessages) {
    someMessages();
    signIn(kSubBank);
    const std::string all = "TT/TT,R1/A1,R1/TT,TT/A11,R11/A11,R111/A111,R2/A2,R1111/A1111";
    withList([&](TfrmMensa& f) {
        f.BorrarTodoClick();                                     // no question, nothing
        f.Tabla->setSelectedRow(rowOf(f, "TT", "A11"));
        f.BorrarReceptorClick();                                 // ("TT", "TT") would be everything
        EXPECT_TRUE(boxes.events.empty());
        EXPECT_EQ(messages(), all);
        boxes.confirmAnswers = {true};
        f.BorrarAgenciaClick();                                  // that agency's message
        EXPECT_EQ(messages(), "TT/TT,R1/A1,R1/TT,R11/A11,R111/A111,R2/A2,R1111/A1111");
        boxes.confirmAnswers = {true};
        f.Tabla->setSelectedRow(rowOf(f, "R111", "A111"));
        // On R111/A111 the receiver deletion removes R111's rows, one here, leaving the R11 list
        // with R11/A11 and R1111/A1111.
        f.BorrarReceptorClick();
        EXPECT_EQ(listed(f), "R11/A11,R1111/A1111");
    });
    EXPECT_EQ(messages(), "TT/TT,R1/A1,R1/TT,R11/A11,R2/A2,R1111/A1111");
    EXPECT_EQ(auditCount("Borro Mensaje para el Receptor: R11   Agencia : A11"), 1);
    EXPECT_EQ(auditCount("Borro Mensaje para EL Receptor: R11   Agencia : TT"), 1);
}

TEST_F(MensaForms, AFailedDeletionIsShownAndNotAudited) {
    someMessages();
    signIn(kHeadOffice);
    // The same 13th-character change, this time on the head office user.
    exec("UPDATE usuarios_banca SET nivel_ban = CONCAT(LEFT(nivel_ban, 12), '0', SUBSTRING(nivel_ban, 14)) "
         "WHERE usuario_ban = 'red'");
    boxes.confirmAnswers = {true};
    withList([&](TfrmMensa& f) {
        // The Yes is given, yet the server refuses, so the grid keeps its 8 rows.
        f.BorrarTodoClick();
        EXPECT_EQ(f.Tabla->RowCount(), 8);
    });
    EXPECT_EQ(boxes.last(), "No tiene permiso para esta operacion");
    EXPECT_EQ(messages(), "TT/TT,R1/A1,R1/TT,TT/A11,R11/A11,R111/A111,R2/A2,R1111/A1111");
    EXPECT_EQ(auditCount("Borro Mensaje%"), 0);
}

// Agregar hands the list's receiver text to the dialog's elreso; after the post the list reloads
// under R11 and shows the new R11/TT row.
TEST_F(MensaForms, AgregarHandsTheSubBankToTheDialogAndReloads) {
    signIn(kHeadOffice);
    withList([&](TfrmMensa& f) {
        f.cLoteriar->setText("R11 NORTE CENTRO");
        drive.when(QStringLiteral("TfrmCargamensa"), [&](TForm& d) {
            auto& e = static_cast<TfrmCargamensa&>(d);
            EXPECT_EQ(e.elreso->text(), "R11 NORTE CENTRO");
            e.textoMensaje->setText("Cierre a las 8");
            e.cmdAceptar->click();
        });
        f.cmdAgregar->click();
        EXPECT_EQ(listed(f), "R11/TT");   // what a sub-bank posted to all its agencies is listed under it
    });
}

}  // namespace
