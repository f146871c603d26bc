// Key filters, the small controls, the style switch and Qt's own dialogs behind the facade.
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Grid.h"
#include "platform/KeyFilter.h"
#include "platform/Style.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace gvb::ui;

TEST(KeyFilters, ARefusedKeyIsDroppedNeverReplaced) {
    DialogRecorder rec;
    struct Case {
        QString allowed;
        KeyFilter::Refusal refusal;
        const char* typed;
        const char* result;
        int messages;
    };
    const QString numbers = KeyFilter::withControl("0123456789+-.Z");
    const Case cases[] = {
        {numbers, KeyFilter::DropMessage, "1a2,Z.z", "12Z.", 3},     // each refused key shows the message
        {KeyFilter::withControl(KeyFilter::digits()), KeyFilter::Drop, "4x5", "45", 0},
        {KeyFilter::withControl(KeyFilter::digits()), KeyFilter::DropBeep, "4x5", "45", 0},
        {KeyFilter::withControl(KeyFilter::digits() + "."), KeyFilter::DropBeep, "1a2.5-", "12.5", 0},
    };
    for (const auto& c : cases) {
        rec.clear();
        QLineEdit edit;
        KeyFilter::install(&edit, c.allowed, c.refusal, "Por favor introduzca numeros");
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.text(), c.result) << c.typed;
        EXPECT_EQ(rec.events.size(), std::size_t(c.messages)) << c.typed;
        if (c.messages) {
            EXPECT_EQ(rec.last(), "Por favor introduzca numeros");
        }
    }
    // Backspace is a key like the others: refused when the set leaves it out
    QLineEdit hour;
    KeyFilter::install(&hour, KeyFilter::digits() + ":", KeyFilter::Drop);
    QTest::keyClicks(&hour, "12");
    QTest::keyClick(&hour, Qt::Key_Backspace);
    EXPECT_EQ(hour.text(), "12");
    // Keys that type nothing always pass; letters typed in the middle of a number leave it as it was
    QLineEdit code;
    code.setMaxLength(3);
    KeyFilter::install(&code, KeyFilter::withControl(KeyFilter::digits()), KeyFilter::Drop);
    QTest::keyClicks(&code, "12");
    QTest::keyClick(&code, Qt::Key_Left);
    QTest::keyClicks(&code, "xx3");
    EXPECT_EQ(code.text(), "132");
}

TEST(Controls, DatePickerShowsBlankWithAOneBlankFormat) {
    DatePicker d;
    d.setDate(QDate(2024, 3, 5));
    EXPECT_EQ(d.Text(), "05/03/2024");
    EXPECT_EQ(d.text(), "05/03/2024");
    d.setFormat(" ");
    EXPECT_TRUE(d.isBlank());
    EXPECT_EQ(d.Text(), "");
    EXPECT_EQ(d.text().trimmed(), "");
    EXPECT_EQ(d.Date(), QDate(2024, 3, 5));   // the date is kept
    d.setFormat("");
    EXPECT_EQ(d.text(), "05/03/2024");
}

TEST(Controls, CodeComboCheckListMemoRadioGroup) {
    CodeCombo c;
    c.addItem("Efectivo", "0");
    c.addItem("Tranferencia", "1");
    c.addItem("Cheque", "3");
    EXPECT_EQ(c.Code(), "0");
    EXPECT_TRUE(c.setCode("3"));
    EXPECT_EQ(c.currentText(), "Cheque");
    EXPECT_FALSE(c.setCode("9"));
    EXPECT_EQ(c.Code(), "3");
    c.setCurrentIndex(-1);
    EXPECT_EQ(c.Code(), "");

    CheckList days;
    days.setItems({"Lunes", "Martes", "Miercoles"});
    QSignalSpy spy(&days, &CheckList::ClickCheck);
    days.setChecked(1, true);
    EXPECT_TRUE(days.Checked(1));
    EXPECT_FALSE(days.Checked(0));
    EXPECT_FALSE(days.Checked(7));
    EXPECT_EQ(days.checkedIndexes(), QList<int>{1});
    ASSERT_EQ(spy.count(), 1);
    days.setAllChecked(true);
    EXPECT_EQ(days.checkedIndexes().size(), 3);

    Memo m;
    m.setMaxLength(10);
    m.setText("linea uno\nlinea dos");
    EXPECT_EQ(m.Text(), "linea uno\n");
    m.setMaxLength(0);
    m.setLines({" NO HAY RECLAMOS", "  S U E R T E"});
    EXPECT_EQ(m.Lines(), (QStringList{" NO HAY RECLAMOS", "  S U E R T E"}));
    QTest::keyClicks(&m, "x");
    m.setMaxLength(5);
    EXPECT_EQ(m.Text().size(), 5);

    RadioGroup g("Activar /Descativar ");
    g.setItems({"ACTIVAR", "DESACTIVAR", "MAXIMO DEUDA"});
    EXPECT_EQ(g.ItemIndex(), -1);
    g.setItemIndex(2);
    EXPECT_EQ(g.ItemIndex(), 2);
    g.setItemIndex(-1);
    EXPECT_EQ(g.ItemIndex(), -1);
}

TEST(Style, MetroBlackIsADarkFusionAndUnknownNamesAreRefused) {
    EXPECT_TRUE(availableStyles().contains(kMetroBlack));
    ASSERT_TRUE(applyStyle(kMetroBlack));
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 80);
    EXPECT_EQ(currentStyle(), kMetroBlack);
    EXPECT_FALSE(applyStyle("Estilo Inexistente"));
    EXPECT_EQ(currentStyle(), kMetroBlack);          // the look stays as it was
    ASSERT_TRUE(applyStyle("Fusion"));
    EXPECT_GT(QApplication::palette().color(QPalette::Window).lightness(), 150);
}

// Under the dark look: a tick box of a day list stands out from the list (3 to 1 at least, as a
// control's outline should), and a label on a fill a form gives itself reads on it.
TEST(Style, UnderTheDarkLookTickBoxesAndLabelsOnFillsStandOut) {
    ASSERT_TRUE(applyStyle(kMetroBlack));
    const auto restore = qScopeGuard([] { applyStyle("Fusion"); });
    CheckList days;
    days.setItems({"Lunes", "Martes"});
    days.resize(200, 80);
    days.show();
    QCoreApplication::processEvents();
    const QImage shot = days.viewport()->grab().toImage();
    const QColor base = days.palette().color(QPalette::Base);
    const QRect first = days.visualItemRect(days.item(0));
    double best = 1;
    for (int y = first.top(); y <= first.bottom(); ++y)
        for (int x = first.left(); x < first.left() + 24; ++x) best = std::max(best, contrastRatio(QColor(shot.pixel(x, y)), base));
    EXPECT_GE(best, 3.0);

    QWidget panel;
    fillReadable(&panel, QColor(0xB4, 0xB4, 0xB4));
    auto* usuario = new QLabel("USUARIO:", &panel);
    EXPECT_GE(contrastRatio(usuario->palette().color(QPalette::WindowText), usuario->palette().color(QPalette::Window)),
              kReadableContrast);
    EXPECT_EQ(usuario->palette().color(QPalette::Window), QColor(0xB4, 0xB4, 0xB4));
}

// A coloured text ("NEGATIVOS" in red) reads on the dark look's fill and on a light one, keeping its hue.
TEST(Style, ColouredTextsReadOnTheirFill) {
    ASSERT_TRUE(applyStyle(kMetroBlack));
    const auto restore = qScopeGuard([] { applyStyle("Fusion"); });
    for (const QColor& fill :
         {QApplication::palette().color(QPalette::Window), QColor(Qt::white), QColor(0xFF, 0xFF, 0xE1)}) {
        QWidget panel;
        fillReadable(&panel, fill);
        auto* negativos = new QLabel("NEGATIVOS..:", &panel);
        textReadable(negativos, Qt::red);
        const QColor text = negativos->palette().color(QPalette::WindowText);
        EXPECT_GE(contrastRatio(text, fill), kReadableContrast) << fill.name().toStdString();
        EXPECT_EQ(text.hslHue(), QColor(Qt::red).hslHue()) << text.name().toStdString();
    }
}

// Qt's own boxes behind the facade, driven from the event loop as a user would.
TEST(QtDialogs, ConfirmDefaultButtonAndInputLengthCut) {
    DialogSink* const before = &dialogSink();
    setDialogSink(nullptr);   // Qt's own boxes, driven below
    const auto restore = qScopeGuard([before] { setDialogSink(before); });
    auto later = [](std::function<void(QWidget*)> act) {
        QTimer::singleShot(0, [act] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            act(w);
        });
    };
    later([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Información");
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
        QTest::keyClick(box, Qt::Key_Return);         // the default button: "No"
    });
    EXPECT_FALSE(Confirm("Información", "Esta seguro?", Icon::Question, false));

    later([](QWidget* w) {
        auto* d = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(d, nullptr);
        auto* edit = d->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, "123456789");
        d->accept();
    });
    EXPECT_EQ(InputBox("Buscar", "Ingrese la agencia a desautorizar: ", "", 5), QString("12345"));

    later([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(InputBox("Buscar", "Agencia", "x"), std::nullopt);
}
