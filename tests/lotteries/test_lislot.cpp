// The lottery catalogue: the list by kind with its colours and counters, the detail panel, and the
// editor's round trip (day mask, hours and limits of each weekday, state), its refusals and its key
// filters.
#include "lotteries/LisLot.h"
#include "lotteries/Loterxx.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "tests/network/NetworkForms.h"
#include "tests/support/FormDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

using namespace gvb::test;

namespace {

// The catalogue editor is the super user's.
constexpr ConsoleIdentity kLisLotSuper{"0001", "jefe"};

// Each test starts signed in as the super user, with an extra lottery SINO whose kind SIN starts
// with S without being SI; it is row 8, the last, of the all view.
class LisLot : public NetworkForms {
protected:
    void SetUp() override {
        NetworkForms::SetUp();
        // Same reason as in the other fixtures: without a working setup the insert would only add
        // failures.
        if (HasFatalFailure()) return;
        // A kind that starts with "S" but is not "SI".
        exec("INSERT INTO loterias_banca2 (codigo_lot, id, signo_lot, lote_cfg, estado_lot, fecha_lot, posicion) "
             "VALUES ('SINO', 'SNO', 'SIN', '001', 'A', 127, 9)");
        signInConsole(*data, kLisLotSuper);
    }
    // Every call returns the one list instance, so the form shown and the one the checks read are
    // the same.
    TfrmLisLot& list() { return gvb::ui::single<TfrmLisLot>(); }
    // The list as FormShow leaves it (run inside the driver so the form is really shown).
    void inList(const std::function<void(TfrmLisLot&)>& inside) {
        FormDriver drive;
        drive.when("TfrmLisLot", [&](TForm&) { inside(list()); });
        list().ShowModal();
        EXPECT_FALSE(drive.pending());
    }
    // Reads one named column down every row, top to bottom, so a column compares with a list in
    // display order.
    static QStringList lisLotColumn(TfrmLisLot& l, const char* column) {
        QStringList out;
        for (int r = 0; r < l.Lista->RowCount(); ++r) out << l.Lista->text(QString::fromLatin1(column), r);
        return out;
    }
    // FAIL inside this helper returns only from it; the caller's later checks then run on whatever
    // row was selected before.
    static void selectCode(TfrmLisLot& l, const QString& code) {
        for (int r = 0; r < l.Lista->RowCount(); ++r)
            if (l.Lista->text(QStringLiteral("codigo_lot"), r) == code) return l.Lista->setSelectedRow(r);
        FAIL() << "no row for " << code.toStdString();
    }
    // One character per day in list order, 1 where ticked: mask 69 = 1 + 4 + 64 ticks days 0, 2
    // and 6 and reads 1010001; mask 63 reads 1111110.
    static QString ticks(const gvb::ui::CheckList& days) {
        QString out;
        for (int k = 0; k < days.Count(); ++k) out += days.Checked(k) ? u'1' : u'0';
        return out;
    }
    // CONCAT_WS drops NULL columns with their separator, so callers wrap a nullable column in
    // IFNULL to keep each value at its place in the joined text.
    std::string stored(const char* code, const std::string& columns) {
        return scalar("SELECT CONCAT_WS('|', " + columns + ") FROM loterias_banca2 WHERE codigo_lot = " + q(code));
    }
};

// The con-signo filter lists both lotteries whose kind starts with S, yet the counters put one of
// them under each heading, giving 1 and 1.
TEST_F(LisLot, EachKindListsItsLotteriesWithColoursAndCounters) {
    struct Case {
        // A pointer to member, so each case clicks the radio of the same list instance it then
        // reads.
        QRadioButton* TfrmLisLot::*radio;
        QStringList codes;
        const char* withSign;
        const char* withoutSign;
        const char* total;
    };
    const Case cases[] = {
        {&TfrmLisLot::todas,
         {"TRIPLE A", "TERMINAL", "CUATRO", "LOTTO 1", "GUACHARO", "PAREJAS", "ZAMORANO", "INACTIVA", "SINO"},
         "1",
         "8",
         "9"},
        {&TfrmLisLot::sinSigno, {"TERMINAL", "ZAMORANO", "INACTIVA"}, "0", "3", "3"},
        {&TfrmLisLot::conSigno, {"TRIPLE A", "SINO"}, "1", "1", "2"},
        {&TfrmLisLot::cuatroCifras, {"CUATRO"}, "0", "1", "1"},
        {&TfrmLisLot::figuras, {"LOTTO 1", "GUACHARO", "PAREJAS"}, "0", "3", "3"},
    };
    inList([&](TfrmLisLot& l) {
        EXPECT_TRUE(l.todas->isChecked());
        EXPECT_EQ(l.Lista->SelectedRow(), 0);
        EXPECT_EQ(l.NomLoteria->text(), "TRIPLE A");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.codes.join(",").toStdString());
            (l.*c.radio)->click();
            EXPECT_EQ(lisLotColumn(l, "codigo_lot"), c.codes);
            EXPECT_EQ(l.totalConSigno->text(), c.withSign);
            EXPECT_EQ(l.totalSinSigno->text(), c.withoutSign);
            EXPECT_EQ(l.totalLoterias->text(), c.total);
        }
        l.todas->click();
        // In the all view row 7 is INACTIVA, state D, and row 8 is SINO, kind SIN.
        EXPECT_EQ(lisLotColumn(l, "estado_lot").at(7), "D");
        EXPECT_EQ(lisLotColumn(l, "signo_lot").at(8), "SIN");
        // These columns are blank in every row, so their joined text is empty.
        for (const char* empty : {"cierre", "tope_tri", "tope_ter"})
            EXPECT_EQ(lisLotColumn(l, empty).join(""), "") << empty;
        // The first letter of the kind colours the lottery: "SI" and "SIN" alike.
        const std::pair<int, QColor> colours[] = {{0, QColor(0xC0, 0xDC, 0xC0)}, {8, QColor(0xC0, 0xDC, 0xC0)},
                                                  {1, QColor(Qt::white)},        {2, QColor(0x00, 0xFF, 0x00)},
                                                  {3, QColor(0x00, 0xFF, 0xFF)}, {5, QColor(0x00, 0xFF, 0xFF)}};
        // Rows follow the all view: 0 TRIPLE A, 1 TERMINAL, 2 CUATRO, 3 LOTTO 1, 5 PAREJAS, 8
        // SINO.
        for (const auto& [row, colour] : colours)
            EXPECT_EQ(l.Lista->Cells(QStringLiteral("codigo_lot"), row).color(), colour) << row;
    });
}

TEST_F(LisLot, DetailShowsTheDaysHoursAndLimitsOfTheSelectedLottery) {
    // Columns are numbered from 1 and the boxes from 0, so hora_lot2 shows in hl[1] and tope_tri3
    // in tri[2].
    exec("UPDATE loterias_banca2 SET tope_tri3 = 750.50, hora_lot2 = '09:05' WHERE codigo_lot = 'TERMINAL'");
    inList([&](TfrmLisLot& l) {
        // The detail panel is disabled, so it cannot be edited in place; changes go through the
        // editor.
        EXPECT_FALSE(l.Panel->isEnabled());
        selectCode(l, "TERMINAL");
        EXPECT_EQ(l.NomLoteria->text(), "TERMINAL");
        EXPECT_EQ(l.sino->text(), "NO");
        EXPECT_EQ(l.cEsta->text(), "Activa");
        EXPECT_EQ(ticks(*l.Listado), "1010001");   // mask 69: Monday, Wednesday, Sunday
        EXPECT_EQ(l.hl[0]->text(), "12:30");
        EXPECT_EQ(l.hl[1]->text(), "09:05");
        EXPECT_EQ(l.hl[6]->text(), "");              // no closing hour on Sunday
        EXPECT_EQ(l.tri[2]->text(), "750.50");
        EXPECT_EQ(l.ter[6]->text(), "500.00");
        selectCode(l, "INACTIVA");
        EXPECT_EQ(l.cEsta->text(), "Desactiva");
        // All seven days ticked: every bit of the mask set, 127.
        EXPECT_EQ(ticks(*l.Listado), "1111111");
        // A lottery without a mask ticks no day here.
        selectCode(l, "LOTTO 1");
        EXPECT_EQ(ticks(*l.Listado), "0000000");
        EXPECT_EQ(l.hl[0]->text(), "19:00");
    });
}

TEST_F(LisLot, EditorStoresTheMaskHoursLimitsAndStateAndTheListShowsThem) {
    inList([&](TfrmLisLot& l) {
        selectCode(l, "CUATRO");
        FormDriver drive;
        drive.when("TfrmLoterxx", [&](TForm&) {
            auto& e = gvb::ui::single<TfrmLoterxx>();
            EXPECT_EQ(e.NomLoteria->text(), "CUATRO");
            EXPECT_TRUE(e.NomLoteria->isReadOnly());
            EXPECT_EQ(e.ccEstado->currentText(), "Activado");
            // CUATRO starts with mask 63, Monday to Saturday, and dialoteria shows that number
            // itself.
            EXPECT_EQ(ticks(*e.Listado), "1111110");   // mask 63
            EXPECT_EQ(e.dialoteria->text(), "63");
            // Days 0, 2 and 6 ticked make the mask 1 + 4 + 64 = 69, stored in fecha_lot below.
            for (int k = 0; k < 7; ++k) e.Listado->setChecked(k, k == 0 || k == 2 || k == 6);
            for (int n = 0; n < 7; ++n) {
                // Day n gets hour (10+n):1n, triple limit 100(n+1) and terminal limit 10(n+1).5:
                // day 0 is 10:10, 100, 10.5 and day 6 is 16:16, 700, 70.5.
                e.hl[n]->setText(QStringLiteral("%1:1%2").arg(10 + n).arg(n));
                e.tri[n]->setText(QString::number(100 * (n + 1)));
                e.ter[n]->setText(QString::number(10 * (n + 1)) + QStringLiteral(".5"));
            }
            // The emptied Saturday hour is stored as NULL, read back as '-' through IFNULL, and
            // leaves an empty slot in the audit text.
            e.hl[5]->clear();   // no closing hour on Saturday
            e.ccEstado->setCurrentText(QStringLiteral("Desactivado"));
            e.cmdAgregar->click();
            // A save that passes closes the editor.
            EXPECT_FALSE(e.isVisible());
        });
        // Opens the editor on the selected lottery; the driver's handler does the editing.
        l.cmdModificarClick();
        EXPECT_FALSE(drive.pending());
        EXPECT_EQ(stored("CUATRO", "fecha_lot, estado_lot, hora_lot1, tope_tri1, tope_ter1, IFNULL(hora_lot6, '-'), "
                                   "hora_lot7, tope_tri7, tope_ter7"),
                  "69|D|10:10:00|100.00|10.50|-|16:16:00|700.00|70.50");
        // The audit keeps the values as typed, 100 and 10.5, while the table holds them with two
        // decimals.
        EXPECT_EQ(auditCount("Modificar Loteria: CUATRO,Dia Lot: 69, Estado Lot: Desactivado,10:10,100,10.5,11:11,200,"
                             "20.5,12:12,300,30.5,13:13,400,40.5,14:14,500,50.5,,600,60.5,16:16,700,70.5"),
                  1);
        // The row and the detail were read again.
        EXPECT_EQ(l.Lista->text(QStringLiteral("estado_lot"), l.Lista->SelectedRow()), "D");
        EXPECT_EQ(l.NomLoteria->text(), "CUATRO");
        EXPECT_EQ(l.cEsta->text(), "Desactiva");
        EXPECT_EQ(ticks(*l.Listado), "1010001");
        EXPECT_EQ(l.hl[3]->text(), "13:13");
        EXPECT_EQ(l.hl[5]->text(), "");
        EXPECT_EQ(l.tri[4]->text(), "500.00");
        EXPECT_EQ(l.ter[6]->text(), "70.50");

        // No day ticked: the mask 0.
        drive.when("TfrmLoterxx", [&](TForm&) {
            // The editor opens on what the first save stored: Desactivado and mask 69.
            auto& e = gvb::ui::single<TfrmLoterxx>();
            EXPECT_EQ(e.ccEstado->currentText(), "Desactivado");
            EXPECT_EQ(ticks(*e.Listado), "1010001");
            e.Listado->setAllChecked(false);
            e.cmdAgregar->click();
        });
        l.cmdModificarClick();
        // Unticking every day stores 0, which the list shows as no day ticked.
        EXPECT_EQ(stored("CUATRO", "fecha_lot"), "0");
        EXPECT_EQ(ticks(*l.Listado), "0000000");
    });
}

TEST_F(LisLot, EditorShowsEveryDayOfALotteryWithoutMaskAndCloseSavesNothing) {
    // A close after an edit stores nothing: the row, the list's detail and the audit stay as
    // before.
    const std::string before = stored("LOTTO 1", "IFNULL(fecha_lot, '-'), estado_lot, hora_lot1");
    inList([&](TfrmLisLot& l) {
        selectCode(l, "LOTTO 1");
        FormDriver drive;
        drive.when("TfrmLoterxx", [&](TForm&) {
            auto& e = gvb::ui::single<TfrmLoterxx>();
            // A lottery without a mask shows every day ticked in the editor, though the list shows
            // none for it.
            EXPECT_EQ(ticks(*e.Listado), "1111111");
            e.hl[0]->setText(QStringLiteral("08:00"));
            e.cmdCerrar->click();
        });
        l.cmdModificarClick();
        EXPECT_EQ(l.hl[0]->text(), "19:00");
    });
    EXPECT_EQ(stored("LOTTO 1", "IFNULL(fecha_lot, '-'), estado_lot, hora_lot1"), before);
    EXPECT_EQ(auditCount("Modificar Loteria%"), 0);
}

TEST_F(LisLot, EditorRefusesABadHourOrLimitAndStaysOpenWithNothingChanged) {
    struct Case {
        const char* what;
        QLineEdit* const* box;   // in the editor's arrays
        int day;
        const char* value;
        const char* message;
    };
    // The editor is the single instance the list later opens, so pointers into its hour and limit
    // arrays, taken here, reach the boxes shown; c.box[c.day] is the box of that day.
    auto& e = gvb::ui::single<TfrmLoterxx>();
    // Days count from Lunes at 0; the amount rule takes a dot for decimals and a comma for
    // thousands, so 1.2.3 and 1.500,25 both fail, and an empty limit is asked for instead.
    const Case cases[] = {
        {"hour 25:00", e.hl.data(), 0, "25:00", "La hora del Lunes debe tener el formato hh:mm, de 00:00 a 23:59"},
        {"hour ab", e.hl.data(), 1, "ab", "La hora del Martes debe tener el formato hh:mm, de 00:00 a 23:59"},
        // A limit is read by the amount rule before anything is sent, named as the server names it.
        {"limit 1.2.3", e.tri.data(), 2, "1.2.3",
         "El tope de triples del Miercoles: \"1.2.3\" no es un número válido (decimales con punto, miles con coma)"},
        {"limit 1.500,25", e.ter.data(), 4, "1.500,25",
         "El tope de terminales del Viernes: \"1.500,25\" no es un número válido (decimales con punto, miles con coma)"},
        {"limit empty", e.ter.data(), 6, "", "Ingrese El tope de terminales del Domingo"},
    };
    const std::string before = stored("TERMINAL", "fecha_lot, estado_lot, hora_lot1, hora_lot2, tope_tri3, tope_ter7");
    inList([&](TfrmLisLot& l) {
        selectCode(l, "TERMINAL");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            boxes.clear();
            FormDriver drive;
            drive.when("TfrmLoterxx", [&](TForm&) {
                // The state is changed too, so a save that slipped through would show in
                // estado_lot below.
                e.ccEstado->setCurrentText(QStringLiteral("Desactivado"));
                c.box[c.day]->setText(QString::fromLatin1(c.value));
                e.cmdAgregar->click();
                EXPECT_TRUE(e.isVisible());
                EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
                // Closing after each refusal lets the next case open the editor again.
                e.cmdCerrar->click();
            });
            l.cmdModificarClick();
            EXPECT_FALSE(drive.pending());
        }
    });
    // The columns touched by the cases are unchanged and no modification was logged.
    EXPECT_EQ(stored("TERMINAL", "fecha_lot, estado_lot, hora_lot1, hora_lot2, tope_tri3, tope_ter7"), before);
    EXPECT_EQ(auditCount("Modificar Loteria%"), 0);
}

TEST_F(LisLot, EditorKeyFiltersRefuseWhatIsNoNumber) {
    auto& e = gvb::ui::single<TfrmLoterxx>();
    struct Case {
        const char* what;
        QLineEdit* box;
        char text;
        const char* shown;
    };
    // A letter in a limit is refused outright, leaving 12 rather than turning it into 0; dots,
    // digits and backspace pass.
    const Case cases[] = {
        {"letter in a triple limit", e.tri[0], 'a', "12"},   // refused, never a "0"
        {"letter in a terminal limit", e.ter[6], 'x', "12"},
        {"dot in a limit", e.tri[3], '.', "12."},
        {"digit in a limit", e.ter[2], '5', "125"},
        {"backspace in a limit", e.tri[1], '\b', "1"},
        {"backspace in the first hour", e.hl[0], '\b', "1"},
        {"letter in the first hour", e.hl[0], 'b', "12"},
        {"colon in the first hour", e.hl[0], ':', "12:"},
        {"letter in the second hour", e.hl[1], 'b', "12b"},
        {"backspace in the last hour", e.hl[6], '\b', "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from 12 with the cursor after it, so a key appends and backspace
        // removes the 2.
        c.box->setText(QStringLiteral("12"));
        c.box->setCursorPosition(2);
        // keyClick sends the key as a key event, the path a key filter sees.
        QTest::keyClick(c.box, c.text);
        EXPECT_EQ(c.box->text(), c.shown);
    }
}

}  // namespace
