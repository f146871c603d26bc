// The form kit end to end on a small sample form: fields handed in before ShowModal, FormShow at
// every showing, buttons driving handlers, recorded messages and scripted confirmations, an
// exception in a handler shown while the form stays open, the grid's sums and sorting, the modal
// hook's drivers and the form registry.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/FormRegistry.h"
#include "platform/Grid.h"
#include "tests/support/FormDriver.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QEventLoop>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace gvb::ui;
using gvb::test::FormDriver;

// A list form as the console's forms are built: a mode field, a hidden label, a grid and buttons.
class TfrmMuestra : public TForm {
    Q_OBJECT
public:
    TfrmMuestra() {
        setCaption(".:: Muestra ::.");
        auto* lay = new QVBoxLayout(this);
        for (auto* w : std::initializer_list<QWidget*>{elid, Edit1, Tabla, cmdEliminar, cmdFallar, cmdAbrir, cmdCerrar})
            lay->addWidget(w);
        elid->setObjectName("elid");
        elid->hide();
        Edit1->setObjectName("Edit1");
        Tabla->setObjectName("Tabla");
        cmdEliminar->setObjectName("cmdEliminar");
        cmdCerrar->setObjectName("cmdCerrar");
        Tabla->AddColumn({"Agencia"});
        Tabla->AddColumn({"Monto", ColumnKind::Number, "###,###,##0.00"}).setFooterSum(true);
        on(cmdEliminar, &QPushButton::clicked, [this] { cmdEliminarClick(); });
        on(cmdFallar, &QPushButton::clicked, [] { throw std::runtime_error("No se pudo leer la agencia"); });
        on(cmdAbrir, &QPushButton::clicked, [this] { abierto = hijo ? hijo->ShowModal() : -1; });
        on(cmdCerrar, &QPushButton::clicked, [this] { Close(); });
        on(Tabla, &Grid::CellDblClick, [this](int col, int row) { dobleClic = QString("%1,%2").arg(col).arg(row); });
    }

    // Handed in by the caller
    int MISION = 0;
    QLabel* elid = new QLabel(this);
    // Read back by the caller
    int vecesMostrado = 0;
    int misionVista = -1;
    QString elidVisto, dobleClic;
    int abierto = 0;
    bool cerrado = false;
    TForm* hijo = nullptr;

    QLineEdit* Edit1 = new QLineEdit(this);
    Grid* Tabla = new Grid(this);
    QPushButton* cmdEliminar = new QPushButton("Eliminar", this);
    QPushButton* cmdFallar = new QPushButton("Fallar", this);
    QPushButton* cmdAbrir = new QPushButton("Abrir", this);
    QPushButton* cmdCerrar = new QPushButton("Cerrar", this);

protected:
    void FormShow() override {
        ++vecesMostrado;
        misionVista = MISION;
        elidVisto = elid->text();
        cerrado = false;
        Tabla->ClearRows();
        Tabla->AddRow({"0003", 300.0});
        Tabla->AddRow({"0001", 1234.5});
        Tabla->AddRow({"0002", 0.25});
    }
    void FormClose() override { cerrado = true; }

private:
    void cmdEliminarClick() {
        const int r = Tabla->SelectedRow();
        if (r < 0) {
            ShowMessage("Debe seleccionar una agencia...");
            return;
        }
        if (!Confirm("Advertencia", "Esta seguro de eliminar: \r-La Agencia: " + Tabla->Cells(0, r).AsString(),
                     Icon::Question, true))
            return;
        Tabla->DeleteRow(r);
        ShowMessage("Agencia eliminada");
    }
};

class TfrmHija : public TForm {
    Q_OBJECT
public:
    TfrmHija() {
        codigo->setObjectName("codigo");
        codigo->hide();
    }
    QLabel* codigo = new QLabel(this);
    QString campo;
};

TEST(Form, CallerFieldsButtonsMessagesAndConfirmations) {
    DialogRecorder rec;
    FormDriver drive;
    TfrmMuestra f;
    f.resize(500, 600);
    f.MISION = 2;
    f.elid->setText("0007");
    drive.next([&](TForm&) {
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.misionVista, 2);           // fields set before ShowModal are seen by FormShow
        EXPECT_EQ(f.elidVisto, "0007");
        EXPECT_EQ(f.Tabla->SumText(1), "1,534.75");
        f.Tabla->Sort(1, Qt::DescendingOrder);
        EXPECT_EQ(f.Tabla->Cells(0, 0).AsString(), "0001");

        QTest::mouseClick(f.cmdEliminar, Qt::LeftButton);    // nothing selected
        EXPECT_EQ(rec.last(), "Debe seleccionar una agencia...");

        f.Tabla->setSelectedRow(0);
        rec.confirmAnswers = {false};                        // "No": nothing deleted
        QTest::mouseClick(f.cmdEliminar, Qt::LeftButton);
        EXPECT_EQ(f.Tabla->RowCount(), 3);

        rec.confirmAnswers = {true};
        QTest::mouseClick(f.cmdEliminar, Qt::LeftButton);
        EXPECT_EQ(f.Tabla->RowCount(), 2);
        EXPECT_EQ(f.Tabla->SumText(1), "300.25");

        const QRect cell = f.Tabla->visualRect(f.Tabla->model()->index(1, 1));
        QTest::mouseClick(f.Tabla->viewport(), Qt::LeftButton, {}, cell.center());   // a double click's first press
        QTest::mouseDClick(f.Tabla->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(f.dobleClic, "1,1");
        QTest::mouseClick(f.cmdCerrar, Qt::LeftButton);
    });
    EXPECT_EQ(f.ShowModal(), mrCancel);
    EXPECT_FALSE(drive.pending());
    EXPECT_TRUE(f.cerrado);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(rec.texts(), (QStringList{"Debe seleccionar una agencia...",
                                        "Esta seguro de eliminar: \r-La Agencia: 0001",
                                        "Esta seguro de eliminar: \r-La Agencia: 0001", "Agencia eliminada"}));
    const DialogEvent& ask = rec.events[1];
    EXPECT_EQ(ask.kind, DialogEvent::Confirm);
    EXPECT_EQ(ask.title, "Advertencia");
    EXPECT_EQ(ask.icon, Icon::Question);
    EXPECT_TRUE(ask.defaultYes);

    // FormShow runs again at the next showing, with the fields of the next caller
    f.MISION = 1;
    drive.next([&](TForm& form) { form.setModalResult(mrOk); });
    EXPECT_EQ(f.ShowModal(), mrOk);
    EXPECT_EQ(f.vecesMostrado, 2);
    EXPECT_EQ(f.misionVista, 1);
    EXPECT_EQ(f.Tabla->RowCount(), 3);
}

TEST(Form, ExceptionInAHandlerIsShownAndTheFormStaysOpen) {
    DialogRecorder rec;
    FormDriver drive;
    TfrmMuestra f;
    drive.next([&](TForm&) {
        QTest::mouseClick(f.cmdFallar, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        // A handler connected without on(): the application object catches it
        QObject::connect(f.Edit1, &QLineEdit::textEdited, [](const QString&) { throw std::runtime_error("Tecla"); });
        QTest::keyClick(f.Edit1, Qt::Key_A);
        EXPECT_TRUE(f.isVisible());
        // A timer's handler: the same
        QTimer::singleShot(0, [] { throw std::logic_error("Temporizador"); });
        QTest::qWait(20);
        EXPECT_TRUE(f.isVisible());
        QTest::mouseClick(f.cmdEliminar, Qt::LeftButton);   // the form still works
    });
    f.ShowModal();
    ASSERT_EQ(rec.count(DialogEvent::Error), 3);
    EXPECT_EQ(rec.texts().mid(0, 3), (QStringList{"No se pudo leer la agencia", "Tecla", "Temporizador"}));
    EXPECT_EQ(rec.last(), "Debe seleccionar una agencia...");
}

TEST(Form, DriverRecordsNestedOpeningsWithoutShowingThem) {
    DialogRecorder rec;
    FormDriver drive;
    TfrmMuestra f;
    TfrmHija hija;
    hija.setObjectName("frmHija");
    hija.setCaption("Hija");
    f.hijo = &hija;
    drive.onOpen = [&](TForm& form) {
        if (&form == &hija) hija.campo = "visto";
    };
    drive.unscriptedResult = mrOk;
    drive.next([&](TForm&) {
        hija.codigo->setText("0042");
        QTest::mouseClick(f.cmdAbrir, Qt::LeftButton);   // no script for the child: recorded only
        EXPECT_FALSE(hija.isVisible());
        EXPECT_EQ(f.abierto, mrOk);
        // A scripted child runs inside the parent's loop
        drive.when("frmHija", [&](TForm& h) {
            EXPECT_TRUE(h.isVisible());
            h.setModalResult(mrYes);
        });
        QTest::mouseClick(f.cmdAbrir, Qt::LeftButton);
        EXPECT_EQ(f.abierto, mrYes);
    });
    f.ShowModal();
    ASSERT_EQ(drive.openings.size(), 3u);
    EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmMuestra", "TfrmHija", "TfrmHija"}));
    EXPECT_FALSE(drive.openings[1].scripted);
    EXPECT_EQ(drive.openings[1].controls.value("codigo"), "0042");
    EXPECT_EQ(drive.openings[1].caption, "Hija");
    EXPECT_TRUE(drive.openings[2].scripted);
    EXPECT_EQ(hija.campo, "visto");
}

TEST(Form, AShowingFormIsNotShownTwice) {
    FormDriver drive;
    TfrmMuestra f;
    int again = -1;
    drive.next([&](TForm&) { again = f.ShowModal(); });
    f.ShowModal();
    EXPECT_EQ(again, mrNone);
    EXPECT_EQ(drive.openings.size(), 1u);
    EXPECT_EQ(f.vecesMostrado, 1);
}

// A form that closes itself while it is being shown (no data to show, or a notice inside FormShow
// that closes it) ends its ShowModal at once instead of waiting in a loop nobody can end.
class TfrmSeCierra : public TForm {
public:
    bool porTemporizador = false;

protected:
    void FormShow() override {
        if (!porTemporizador) {
            Close();
            return;
        }
        QEventLoop wait;   // a nested loop, as a notice's, in which a timer closes the form
        QTimer::singleShot(10, this, [this] { Close(); });
        QTimer::singleShot(50, &wait, &QEventLoop::quit);
        wait.exec();
    }
};

TEST(Form, AFormClosedWhileItIsShownReturnsAtOnce) {
    for (const bool byTimer : {false, true}) {
        TfrmSeCierra f;
        f.porTemporizador = byTimer;
        bool hung = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&] { hung = true; f.setVisible(true); f.setModalResult(mrOk); });
        guard.start(3000);
        EXPECT_EQ(runModalDefault(f), mrCancel) << byTimer;
        EXPECT_FALSE(hung) << byTimer;
        EXPECT_FALSE(f.isVisible());
        // It shows again afterwards, and a button's result still ends the loop.
        f.porTemporizador = false;
    }
    TfrmMuestra m;
    QTimer::singleShot(20, &m, [&] { m.setModalResult(mrOk); });
    EXPECT_EQ(runModalDefault(m), mrOk);
}

// Minimizing a form hides it only in the window system's sense: its modal loop goes on, and it ends
// when the form is restored and closed (a minimized main window once ended the whole program).
TEST(Form, AMinimizedFormKeepsItsModalLoop) {
    TfrmMuestra f;
    bool stillOpen = false;
    QTimer::singleShot(20, &f, [&] { f.showMinimized(); });
    QTimer::singleShot(200, &f, [&] {
        stillOpen = f.isVisible();
        f.showNormal();
        f.setModalResult(mrOk);
    });
    EXPECT_EQ(runModalDefault(f), mrOk);
    EXPECT_TRUE(stillOpen);
}

// A form laid out around a grid: its columns' widths are what it needs.
class TfrmAncha : public TForm {
public:
    explicit TfrmAncha(int columnWidth) {
        setObjectName("frmAncha");
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(Tabla);
        Tabla->SetColumns({{"nombre", "Nombre", ColumnKind::Text, columnWidth},
                           {"monto", "Monto", ColumnKind::Money, columnWidth},
                           {"saldo", "Saldo", ColumnKind::Money, columnWidth}});
    }
    Grid* Tabla = new Grid(this);
};

// A form opens showing every column of its grid, up to the screen's width; once closed, it opens
// again (another instance too) at the size it had then, the one the user gave it.
TEST(Form, OpensShowingEveryColumnThenAtTheUsersSize) {
    FormDriver drive;
    {
        TfrmAncha f(180);
        drive.next([&](TForm&) {
            EXPECT_GE(f.Tabla->viewport()->width(), f.Tabla->horizontalHeader()->length());
            f.resize(420, 300);   // the user makes it smaller
            f.Close();
        });
        f.ShowModal();
    }
    TfrmAncha again(180);
    drive.next([&](TForm&) {
        EXPECT_EQ(again.size(), QSize(420, 300));
        again.Close();
    });
    again.ShowModal();

    TfrmAncha wide(900);   // wider than the screen: as wide as the screen lets it
    wide.setObjectName("frmAnchisima");
    drive.next([&](TForm&) {
        EXPECT_EQ(wide.width(), wide.screen()->availableGeometry().width());
        wide.Close();
    });
    wide.ShowModal();
}

TEST(Form, ApplicationCountsWhatItCaught) {
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);   // the test binaries run on the console's own application object
    DialogRecorder rec;
    const int before = app->caughtExceptions();
    QTimer::singleShot(0, [] { throw 42; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->caughtExceptions() != before; }, 60000));
    EXPECT_EQ(app->caughtExceptions(), before + 1);
    EXPECT_EQ(rec.last(), "Error desconocido");
}

TEST(FormRegistryTest, SingleInstancesFreshInstancesAndOnlyWhatExists) {
    auto& reg = FormRegistry::instance();
    reg.clear();
    registerForm<TfrmMuestra>("TfrmAgencia");          // a stand-in under another class's name
    registerForm<TfrmHija>("TfrmTapados", true);       // created anew at every opening

    EXPECT_EQ(reg.existing("TfrmAgencia"), nullptr);
    TfrmMuestra* a = form<TfrmMuestra>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, form<TfrmMuestra>());
    EXPECT_EQ(a->objectName(), "frmAgencia");
    EXPECT_EQ(reg.get("TfrmNoRegistrado"), nullptr);
    EXPECT_EQ(reg.open("TfrmNoRegistrado"), -1);

    FormDriver drive;
    QObject* first = reg.get("TfrmTapados");
    EXPECT_EQ(reg.open("TfrmTapados"), mrCancel);
    QObject* second = reg.existing("TfrmTapados");
    EXPECT_NE(first, second);                          // a new instance for the opening
    reg.open("TfrmTapados");
    EXPECT_NE(second, reg.existing("TfrmTapados"));
    EXPECT_EQ(drive.openings.size(), 2u);

    // Creating a list: what exists stays, what is not registered is named, a creation that throws
    // is named with its error and the rest of the list is created all the same.
    registerForm<TfrmHija>("TfrmLisAge");
    reg.add("TfrmFalla", []() -> QObject* { throw std::runtime_error("sin datos"); });
    reg.add("TfrmOtra", [] { return static_cast<QObject*>(new TForm()); });
    const FormRegistry::Creation made = reg.createEach({"TfrmAgencia", "TfrmNoRegistrado", "TfrmFalla", "TfrmLisAge", "TfrmOtra"});
    EXPECT_EQ(made.missing, QStringList{"TfrmNoRegistrado"});
    EXPECT_EQ(made.failures, QStringList{"TfrmFalla: sin datos"});
    EXPECT_EQ(form<TfrmMuestra>(), a);                 // created once, not again by the list
    EXPECT_EQ(reg.created(), (QStringList{"TfrmAgencia", "TfrmTapados", "TfrmLisAge", "TfrmOtra"}));

    // A form's own class name, for the registration that takes it from the class.
    EXPECT_EQ(classNameOf<TfrmMuestra>(), "TfrmMuestra");
    TfrmHija* hija = nullptr;
    registerForm(hija);
    EXPECT_TRUE(reg.has("TfrmHija"));
    EXPECT_EQ(reg.get("TfrmHija"), hija);

    reg.clear();
    EXPECT_TRUE(reg.registered().isEmpty());
    EXPECT_EQ(form<TfrmMuestra>(), nullptr);
}

#include "test_form.moc"
