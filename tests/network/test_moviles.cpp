// The mobile-device users' forms on the head bank's console signed in for real: the rights tree as
// a table of openings, clicks and answers; the users' list and editor (creation with a hashed
// password and one audit row, an existing login keeping the editor open, "****" keeping the
// password, the required fields, a deletion answered No and Yes); the devices' list and add form.
#include "core/CheckTreeView.h"
#include "network/DM_usua2.h"
#include "network/DM_usua4.h"
#include "network/Dm_Usua3.h"
#include "network/Dm_usua5.h"
#include "network/Dm_usua51.h"
#include "network/SeleRece2.h"
#include "platform/Grid.h"
#include "tests/network/AgencyFormsFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace gvb::test;

namespace {

constexpr int U = 0, C = 1, P = 2;

class MovilForms : public AgencyForms {
protected:
    void SetUp() override {
        AgencyForms::SetUp();
        if (HasFatalFailure()) return;
        previous_ = QDir::currentPath();   // the receiver picker writes Arbol.txt where it runs
        QDir::setCurrent(dir_.path());
    }
    void TearDown() override {
        QDir::setCurrent(previous_);
        AgencyForms::TearDown();
    }
    static QStringList column(gvb::ui::Grid& g, const char* name) {
        QStringList out;
        for (int r = 0; r < g.RowCount(); ++r) out << g.text(QString::fromLatin1(name), r);
        return out;
    }
    static void select(gvb::ui::Grid& g, const char* col, const QString& value) {
        for (int r = 0; r < g.RowCount(); ++r)
            if (g.text(QString::fromLatin1(col), r) == value) {
                g.setSelectedRow(r);
                Q_EMIT g.CellClick(0, r);
                return;
            }
        FAIL() << "no row " << value.toStdString();
    }
    void addUser(const std::string& login, const std::string& name, const std::string& bank, const std::string& nivel,
                 const std::string& state = "A", const std::string& password = "clave-vieja") {
        exec("INSERT INTO b_cel_usu (usuario, nombre, dias_consulta, estado, identificador, nivel) VALUES (" + q(login) +
             "," + q(name) + ",7," + q(state) + "," + q(bank) + "," + q(nivel) + ")");
        exec("INSERT INTO b_cel_usu_claves (usuario, clave) VALUES (" + q(login) + ", b_clave_hash(" + q(password) + "))");
    }
    bool passwordIs(const std::string& login, const std::string& password) {
        return scalar("SELECT b_clave_ok(" + q(password) + ", (SELECT clave FROM b_cel_usu_claves WHERE usuario = " +
                      q(login) + "))") == "1";
    }
    std::string userRow(const std::string& login) {
        auto r = rows("SELECT CONCAT_WS('|', nombre, dias_consulta, estado, identificador, nivel) FROM b_cel_usu "
                      "WHERE usuario = " + q(login));
        return r.empty() ? "" : r[0][0];
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// ---- the rights tree ------------------------------------------------------------------------------

// A  (0)          B  (99)       C (119)
//   A1 (1)          B1 (100)
//   A2 (2)
//     A2a (3)
// X (5) hangs under C, whose id sorts after its own: it is not shown.
class RightsTree : public MovilForms {
protected:
    void SetUp() override {
        MovilForms::SetUp();
        if (HasFatalFailure()) return;
        exec("DELETE FROM b_cel_menu");
        exec("INSERT INTO b_cel_menu (id, mpadre, titulo, idAcceso) VALUES (1,0,'A',0), (2,1,'A1',1), (3,1,'A2',2), "
             "(4,3,'A2a',3), (5,0,'B',99), (6,5,'B1',100), (7,9,'X',5), (9,0,'C',119)");
    }
    // Opens the tree with the rights string, runs the script inside it and answers its string.
    QString open(const QString& nivea, const std::function<void(TfrmDM_usua4&)>& script) {
        auto& t = form<TfrmDM_usua4>();
        t.nivea->setText(nivea);
        FormDriver drive;
        drive.when("TfrmDM_usua4", [&](TForm&) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&t));
            script(t);
        });
        t.ShowModal();
        EXPECT_FALSE(drive.pending());
        return t.nivea->text();
    }
    static QTreeWidgetItem* node(TfrmDM_usua4& t, const char* title) {
        for (QTreeWidgetItemIterator it(t.tv); *it; ++it)
            if ((*it)->text(0) == QLatin1String(title)) return *it;
        ADD_FAILURE() << "no node " << title;
        return nullptr;
    }
    static void click(TfrmDM_usua4& t, const char* title) {
        QTreeWidgetItem* n = node(t, title);
        if (!n) return;
        const QRect box = gvb::ui::CheckBoxRect(t.tv, n);
        ASSERT_FALSE(box.isEmpty()) << title;
        QTest::mouseClick(t.tv->viewport(), Qt::LeftButton, {}, box.center());
    }
    // The states of every node shown, in display order, as "title=state".
    static QStringList states(TfrmDM_usua4& t) {
        QStringList out;
        for (QTreeWidgetItemIterator it(t.tv); *it; ++it)
            out << (*it)->text(0) + QLatin1Char('=') + QString::number(GetCheckState(*it));
        return out;
    }
    static QString rights(const QString& ones, int length = 120) {
        QString s(length, QLatin1Char('0'));
        for (const QString& p : ones.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (p.toInt() < length) s[p.toInt()] = QLatin1Char('1');
        return s;
    }
};

TEST_F(RightsTree, OpensGrantedEntriesAndAnswers120Characters) {
    struct Case {
        const char* what;
        QString nivea;
        QStringList shown;
        QString answer;   // after "Aceptar" without a click
    } cases[] = {
        // A new user's 99 characters, all granted: every entry from idAcceso 99 on is unchecked; a
        // granted top-level entry shows partial and is written '1'; X's position is no entry of the
        // tree and keeps its character.
        {"99 granted", QString(99, QLatin1Char('1')),
         {"A=2", "A1=1", "A2=1", "A2a=1", "B=0", "B1=0", "C=0"},
         QString(99, QLatin1Char('1')) + QString(21, QLatin1Char('0'))},
        {"120 granted", QString(120, QLatin1Char('1')),
         {"A=2", "A1=1", "A2=1", "A2a=1", "B=2", "B1=1", "C=2"}, QString(120, QLatin1Char('1'))},
        {"a top-level entry without its children", rights("0,99"),
         {"A=2", "A1=0", "A2=0", "A2a=0", "B=2", "B1=0", "C=0"}, rights("0,99")},
        {"empty", QString(), {"A=0", "A1=0", "A2=0", "A2a=0", "B=0", "B1=0", "C=0"}, rights("")},
    };
    for (const auto& c : cases) {
        const QString answer = open(c.nivea, [&](TfrmDM_usua4& t) {
            EXPECT_EQ(states(t), c.shown) << c.what;
            t.cmdAgregar->click();
        });
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_EQ(answer.size(), 120) << c.what;
    }
}

TEST_F(RightsTree, ClicksRecomputeParentsAndAceptarWritesThem) {
    // A granted top-level entry with all its children granted: partial until a click in its
    // subtree that leaves every child checked.
    QString answer = open(rights("0,1,2,3"), [&](TfrmDM_usua4& t) {
        click(t, "A2a");
        EXPECT_EQ(states(t).mid(0, 4), (QStringList{"A=2", "A1=1", "A2=0", "A2a=0"}));
        click(t, "A2a");
        EXPECT_EQ(states(t).mid(0, 4), (QStringList{"A=1", "A1=1", "A2=1", "A2a=1"}));
        EXPECT_EQ(t.Memo1->toPlainText(), "A2a new check state: unchecked\nA2a new check state: checked");
        t.cmdAgregar->click();
    });
    EXPECT_EQ(answer, rights("0,1,2,3"));

    // An unchecked parent clicked checks its whole subtree; "Aceptar" writes each position.
    answer = open(rights(""), [&](TfrmDM_usua4& t) {
        click(t, "A");
        click(t, "B");
        EXPECT_EQ(states(t), (QStringList{"A=1", "A1=1", "A2=1", "A2a=1", "B=1", "B1=1", "C=0"}));
        t.cmdAgregar->click();
    });
    EXPECT_EQ(answer, rights("0,1,2,3,99,100"));

    // A click beside the box changes nothing; "Cerrar" gives the string back as it came.
    const QString given = rights("1,100", 99);
    answer = open(given, [&](TfrmDM_usua4& t) {
        QTreeWidgetItem* a = node(t, "A");
        const QRect text = t.tv->visualItemRect(a);
        QTest::mouseClick(t.tv->viewport(), Qt::LeftButton, {}, QPoint(text.right() - 2, text.center().y()));
        click(t, "A1");
        EXPECT_EQ(GetCheckState(a), U);
        t.cmdCerrar->click();
        EXPECT_EQ(t.nivos->text(), given);
    });
    EXPECT_EQ(answer, given);
}

TEST_F(RightsTree, EachLevelIsDrawnItsOwnWay) {
    open(QString(), [&](TfrmDM_usua4& t) {
        struct Case {
            const char* title;
            int size;
            QColor color;
        } cases[] = {{"A", 11, QColor(0, 0, 0x80)}, {"A2", 10, t.tv->palette().color(QPalette::Link)},
                     {"A2a", 9, QColor(0, 0x80, 0x80)}};
        for (const auto& c : cases) {
            QTreeWidgetItem* n = node(t, c.title);
            ASSERT_TRUE(n);
            EXPECT_TRUE(n->font(0).bold()) << c.title;
            EXPECT_EQ(n->font(0).pointSize(), c.size) << c.title;
            EXPECT_EQ(n->foreground(0).color(), c.color) << c.title;
        }
        t.cmdCerrar->click();
    });
}

// ---- users ------------------------------------------------------------------------------------------

class MovilUsers : public MovilForms {
protected:
    TfrmDM_usua2& list() {
        auto& l = form<TfrmDM_usua2>();
        FormDriver drive;
        drive.when("TfrmDM_usua2", [&](TForm&) {}, gvb::ui::mrCancel);
        l.ShowModal();   // as the menu opens it: the row buttons start disabled
        return l;
    }
};

TEST_F(MovilUsers, ListShowsTheUsersAndEnablesRowButtonsOnAClick) {
    addUser("zeta", "ZOILA", "R2", std::string(120, '1'));
    addUser("ana", "ANA", "R11", "1011");
    auto& l = list();
    EXPECT_EQ(column(*l.Lista, "nombre"), (QStringList{"ANA", "ZOILA"}));
    EXPECT_EQ(column(*l.Lista, "nom_rese"), (QStringList{"NORTE CENTRO", "SUR"}));
    EXPECT_EQ(column(*l.Lista, "nivelac"), (QStringList{"101", QString(119, QLatin1Char('1'))}));
    EXPECT_FALSE(l.Lista->Columns(QStringLiteral("nivelac")).visible());
    for (QPushButton* b : {l.cmdModificar, l.cmdDispo, l.cmdEliminar}) EXPECT_FALSE(b->isEnabled());

    // Without a selected row the buttons do nothing.
    FormDriver drive;
    l.cmdModificarClick();
    l.cmdDispoClick();
    l.cmdEliminarClick();
    EXPECT_TRUE(drive.openings.empty());
    EXPECT_EQ(boxes.events.size(), 0u);

    select(*l.Lista, "usuario", QStringLiteral("zeta"));
    for (QPushButton* b : {l.cmdModificar, l.cmdDispo, l.cmdEliminar}) EXPECT_TRUE(b->isEnabled());
    // "Dispo. Movil" opens the user's devices.
    drive.onOpen = [&](TForm& f) {
        if (auto* d = qobject_cast<TfrmDm_usua5*>(&f)) {
            EXPECT_EQ(d->usuarioMovil->text(), "zeta");
        }
    };
    l.cmdDispoClick();
    EXPECT_EQ(drive.openedNames(), (QStringList{"TfrmDm_usua5"}));
}

TEST_F(MovilUsers, CreationStoresAHashedPasswordTheRightsAndOneAuditRow) {
    exec("DELETE FROM b_cel_menu");
    exec("INSERT INTO b_cel_menu (id, mpadre, titulo, idAcceso) VALUES (1,0,'A',0), (2,1,'A1',1), (3,0,'B',2)");
    auto& l = list();
    FormDriver drive;
    drive.when("TfrmDm_Usua3", [&](TForm&) {
        auto& e = form<TfrmDm_Usua3>();
        EXPECT_EQ(e.nivo->text(), QString(119, QLatin1Char('0')));
        EXPECT_TRUE(e.login->isEnabled());
        EXPECT_TRUE(e.el_reso->isEnabled());
        EXPECT_EQ(e.ccEstado->currentText(), "Activado");
        // Each empty required field in turn.
        const QStringList messages{"Debe seleccionar un Receptor...", "Debe seleccionar un Nombre de Usuario...",
                                   "Debe seleccionar un Usuario...", "Debe seleccionar una Clave..."};
        const std::function<void()> fill[] = {
            [&] { e.el_reso->click(); },
            [&] { e.nombreUsuario->setText(QStringLiteral("LUIS MORA")); },
            [&] { e.login->setText(QStringLiteral("luism")); },
            [&] { e.claveTexto->setText(QStringLiteral("s3creta'1")); },
        };
        for (int i = 0; i < 4; ++i) {
            e.cmdAgregar->click();
            EXPECT_EQ(boxes.last(), messages[i]);
            EXPECT_TRUE(e.isVisible());
            fill[i]();
        }
        EXPECT_EQ(e.elrece->text(), "R2 - SUR");
        e.diasConsulta->setText(QStringLiteral("30"));
        e.ccEstado->setCurrentIndex(1);
        e.cmdNiveles->click();
        EXPECT_EQ(e.nivo->text(), QStringLiteral("1") + QString(119, QLatin1Char('0')));
        boxes.clear();
        e.cmdAgregar->click();
        EXPECT_FALSE(e.isVisible());
    });
    drive.when("TfrmSeleRece2", [&](TForm&) {
        auto& p = form<TfrmSeleRece2>();
        EXPECT_EQ(p.rojo->text(), "N");
        for (QTreeWidgetItem* n : p.tv->AllNodes())
            if (TQespSearchTreeview::NodeCode(n) == u"R2") {
                p.tv->setCurrentItem(n);
                Q_EMIT p.tv->OnLeafNodeChecked(p.tv, n);
            }
        p.cmdAgregar->click();
    });
    drive.when("TfrmDM_usua4", [&](TForm&) {
        auto& t = form<TfrmDM_usua4>();
        EXPECT_EQ(t.nivea->text(), QString(99, QLatin1Char('0')));
        SetCheckState(t.tv->topLevelItem(0), C);
        t.cmdAgregar->click();
    });
    l.cmdAgregarClick();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(boxes.texts(), (QStringList{"Creacion Exitosa..."}));
    EXPECT_EQ(userRow("luism"), "LUIS MORA|30|D|R2|1" + std::string(119, '0'));
    EXPECT_TRUE(passwordIs("luism", "s3creta'1"));
    EXPECT_EQ(auditCount("Creo Usuario D. Movil : luism  Nombre: LUIS MORA Estado: DesactivadoD.Consulta: 30 Niveles: 1" +
                         std::string(119, '0')),
              1);
    EXPECT_EQ(auditCount("%s3creta%"), 0);
    EXPECT_EQ(column(*l.Lista, "usuario"), (QStringList{"luism"}));
}

TEST_F(MovilUsers, AnExistingLoginKeepsTheEditorOpenOnTheLogin) {
    addUser("luism", "LUIS", "R11", std::string(120, '0'));
    auto& l = list();
    FormDriver drive;
    drive.when("TfrmDm_Usua3", [&](TForm&) {
        auto& e = form<TfrmDm_Usua3>();
        e.elrece->setText(QStringLiteral("R2 - SUR"));
        e.nombreUsuario->setText(QStringLiteral("OTRO"));
        e.login->setText(QStringLiteral("LUISM"));
        e.claveTexto->setText(QStringLiteral("x"));
        e.cmdAgregar->click();
        EXPECT_EQ(boxes.last(), "Usuario Existente...");
        EXPECT_TRUE(e.isVisible());
        EXPECT_EQ(e.focusWidget(), e.login);
    });
    l.cmdAgregarClick();
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(userRow("luism"), "LUIS|7|A|R11|" + std::string(120, '0'));
    EXPECT_EQ(auditCount("Creo Usuario%"), 0);
}

TEST_F(MovilUsers, AChangeKeepsThePasswordLeftAsAsterisks) {
    addUser("ana", "ANA", "R11", "1" + std::string(119, '0'), "D");
    auto& l = list();
    select(*l.Lista, "usuario", QStringLiteral("ana"));
    FormDriver drive;
    drive.when("TfrmDm_Usua3", [&](TForm&) {
        auto& e = form<TfrmDm_Usua3>();
        EXPECT_EQ(e.claveTexto->text(), "****");
        EXPECT_FALSE(e.login->isEnabled());
        EXPECT_FALSE(e.el_reso->isEnabled());
        EXPECT_EQ(e.ccEstado->currentText(), "Desactivado");
        EXPECT_EQ(e.elrece->text(), "R11 NORTE CENTRO");
        EXPECT_EQ(e.nivo->text(), "1" + QString(118, QLatin1Char('0')));
        EXPECT_EQ(form<TfrmDM_usua4>().nivea->text(), e.nivo->text());
        e.nombreUsuario->setText(QStringLiteral("ANA MARIA"));
        e.ccEstado->setCurrentIndex(0);
        e.cmdAgregar->click();
        EXPECT_FALSE(e.isVisible());
    });
    Q_EMIT l.Lista->CellDblClick(0, l.Lista->SelectedRow());
    EXPECT_FALSE(drive.pending());
    EXPECT_EQ(userRow("ana"), "ANA MARIA|7|A|R11|1" + std::string(119, '0'));
    EXPECT_TRUE(passwordIs("ana", "clave-vieja"));
    EXPECT_EQ(auditCount("Creo Usuario D. Movil : ana  Nombre: ANA MARIA Estado: ActivadoD.Consulta: 7 Niveles: 1%"), 1);
    EXPECT_EQ(boxes.texts(), (QStringList{"Creacion Exitosa..."}));
}

TEST_F(MovilUsers, DeletionAnsweredNoChangesNothingAndYesRemovesTheUser) {
    addUser("ana", "ANA", "R11", std::string(120, '0'));
    exec("INSERT INTO b_celulares (usuario, tipo, propietario, numero) VALUES ('ana', '1', 'ANA', '0414')");
    auto& l = list();
    select(*l.Lista, "usuario", QStringLiteral("ana"));
    boxes.confirmAnswers = {false};
    l.cmdEliminarClick();
    ASSERT_EQ(boxes.count(gvb::ui::DialogEvent::Confirm), 1);
    EXPECT_EQ(boxes.events.back().title, "Información");
    EXPECT_EQ(boxes.events.back().text, "Desea Eliminar este usuario.: ana");
    EXPECT_FALSE(boxes.events.back().defaultYes);
    EXPECT_EQ(userRow("ana"), "ANA|7|A|R11|" + std::string(120, '0'));
    EXPECT_EQ(auditCount("%ana%"), 0);

    boxes.clear();
    select(*l.Lista, "usuario", QStringLiteral("ana"));
    boxes.confirmAnswers = {true};
    l.cmdEliminarClick();
    EXPECT_EQ(boxes.last(), "Eliminacion Exitosa...");
    EXPECT_EQ(userRow("ana"), "");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_celulares"), "0");
    EXPECT_EQ(auditCount("Elimino Usuario D. Movil : ana"), 1);
    EXPECT_EQ(column(*l.Lista, "usuario"), QStringList{});
}

// ---- devices ----------------------------------------------------------------------------------------

class MovilDevices : public MovilForms {
protected:
    void SetUp() override {
        MovilForms::SetUp();
        if (HasFatalFailure()) return;
        addUser("ana", "ANA", "R11", std::string(120, '0'));
    }
    TfrmDm_usua5& devices(const QString& login = QStringLiteral("ana")) {
        auto& l = form<TfrmDm_usua5>();
        l.usuarioMovil->setText(login);
        l.Rellenar();
        return l;
    }
    void add(TfrmDm_usua5& l, const std::function<void(TfrmDm_usua51&)>& script) {
        FormDriver drive;
        drive.when("TfrmDm_usua51", [&](TForm&) { script(form<TfrmDm_usua51>()); });
        l.cmdAgregarClick();
        EXPECT_FALSE(drive.pending());
    }
};

TEST_F(MovilDevices, TheListNamesTheTypesAndAddsWithTheComboIndex) {
    exec("INSERT INTO b_celulares (id_disp, usuario, tipo, propietario, numero) VALUES (10, 'ana', '4', 'RARO', '1'), "
         "(9, 'ana', '2', 'TABLETA', '2'), (11, 'otro', '1', 'AJENO', '3')");
    auto& l = devices();
    EXPECT_EQ(column(*l.Lista, "id_disp"), (QStringList{"9", "10"}));
    EXPECT_EQ(column(*l.Lista, "nomtipo"), (QStringList{"Table", "4"}));
    EXPECT_EQ(column(*l.Lista, "tipo"), (QStringList{"2", "4"}));
    EXPECT_FALSE(l.Lista->Columns(QStringLiteral("tipo")).visible());

    // The empty type item sends "0"; the form closes and the list shows the new device.
    add(l, [&](TfrmDm_usua51& a) {
        EXPECT_EQ(a.usua->text(), "ana");
        EXPECT_EQ(a.ccEstado->currentText(), "Celular");
        EXPECT_EQ(a.tipoDispositivo->text(), "1");
        a.ccEstado->setCurrentIndex(3);
        EXPECT_EQ(a.tipoDispositivo->text(), "3");
        a.ccEstado->setCurrentIndex(0);
        EXPECT_EQ(a.tipoDispositivo->text(), "0");
        a.propietario->setText(QStringLiteral("ANA"));
        a.cmdAgregar->click();
        EXPECT_FALSE(a.isVisible());
    });
    EXPECT_EQ(scalar("SELECT CONCAT_WS('|', tipo, propietario, numero) FROM b_celulares WHERE id_disp > 11"), "0|ANA|");
    EXPECT_EQ(auditCount("Agrego Dispositivo Movil a : ana  Equipo:   Propietario: ANA Nro. Celular : "), 1);
    EXPECT_EQ(boxes.texts(), (QStringList{"Creacion Exitosa..."}));
    EXPECT_EQ(column(*l.Lista, "nomtipo"), (QStringList{"Table", "4", "0"}));
}

TEST_F(MovilDevices, ARefusedAddClosesWithErrorAndNoAuditRow) {
    // The user was deleted meanwhile: the server answers "0".
    auto& l = devices(QStringLiteral("nadie"));
    add(l, [&](TfrmDm_usua51& a) {
        a.cmdAgregar->click();
        EXPECT_FALSE(a.isVisible());
    });
    EXPECT_EQ(boxes.texts(), (QStringList{"Error en Proceso..."}));
    EXPECT_EQ(auditCount("Agrego Dispositivo%"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_celulares"), "0");
}

TEST_F(MovilDevices, TheDeleteQuestionNamesTheType) {
    exec("INSERT INTO b_celulares (id_disp, usuario, tipo, propietario, numero) VALUES (5, 'ana', '3', 'JUAN', '0414')");
    auto& l = devices();
    l.cmdEliminarClick();   // no row selected: nothing
    EXPECT_EQ(boxes.events.size(), 0u);
    l.Lista->setSelectedRow(0);
    boxes.confirmAnswers = {false};
    l.cmdEliminarClick();
    ASSERT_EQ(boxes.count(gvb::ui::DialogEvent::Confirm), 1);
    EXPECT_EQ(boxes.events.back().text, "Desea Eliminar este usuario.: Otro Dispo.");
    EXPECT_FALSE(boxes.events.back().defaultYes);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_celulares"), "1");

    l.Lista->setSelectedRow(0);
    boxes.confirmAnswers = {true};
    l.cmdEliminarClick();
    EXPECT_EQ(boxes.last(), "Eliminacion Exitosa...");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM b_celulares"), "0");
    EXPECT_EQ(auditCount("Elimino Dispositivo del Usuario : ana  Equipo: Otro Dispo.  Propietario: JUAN Nro. Celular : 0414"),
              1);
    EXPECT_EQ(l.Lista->RowCount(), 0);
}

}  // namespace
