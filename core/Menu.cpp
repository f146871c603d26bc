/*
 * Builds the main window from the menu table, keeping in entries_ each item with its action, its
 * submenu and an allowed flag that rights and callers can clear. updateAvailability enables an
 * action from that flag, the item's kind, whether the registry can open its target, and the
 * session condition (holds). open checks the condition and the registry again when an entry is
 * chosen. FormShow applies the rights, runs the first keep-alive poll and starts the timers. The
 * timers keep polling, show the lock and open the form factory once, until FormClose stops them.
 */
#include "core/Menu.h"

#include "core/Branding.h"
#include "core/Clave.h"
#include "core/Data.h"
#include "core/Indexo.h"
#include "core/No_conexion.h"
#include "core/Program.h"
#include "core/Rights.h"
#include "platform/FormRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

TfrmMenu* frmMenu = nullptr;

using gvb::menu::Condition;
using gvb::menu::Item;
using gvb::menu::Kind;

namespace {

QLabel* label(const QString& text, const char* name, QWidget* parent) {
    return gvb::ui::named(new QLabel(text, parent), QString::fromLatin1(name));
}

// Timers made here repeat rather than fire once; Timer1 acts as a one-shot only because
// Timer1Timer stops it first.
QTimer* timer(int ms, const char* name, QObject* parent) {
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(ms);
    return t;
}

// frmData must not be null here. Example: Superusu "1" with Tipo "R" holds SuperUser but not
// SuperUserAtHeadBank.
bool holds(Condition c) {
    const TfrmData& d = *frmData;
    const bool super = d.Superusu == u"1";
    const bool headBank = d.Tipo != u"R";
    switch (c) {
    case Condition::None: return true;
    case Condition::SuperUser: return super;
    case Condition::SuperUserOrCreator: return super || d.sicrea != u"0";
    case Condition::HeadBank: return headBank;
    case Condition::SuperUserAtHeadBank: return super && headBank;
    }
    return false;
}

}  // namespace

namespace {

// Opens console.ini in the current working directory at every call, so a change to the file counts
// at the next look without a restart.
QString menuSetting(const char* key, const char* fallback) {
    QSettings ini(QDir::current().filePath(QStringLiteral("console.ini")), QSettings::IniFormat);
    return ini.value(QStringLiteral("menu/") + QLatin1String(key), QString::fromLatin1(fallback)).toString();
}

}  // namespace

QString gvb::menu::operatorDatabase() { return menuSetting("sorteador_base", "pquvez"); }

QString gvb::menu::menulessUser() { return menuSetting("superusuario", "qomb"); }

TfrmMenu::TfrmMenu(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("frmMenu"));
    setCaption(QStringLiteral(".:: Banca Principal ::."));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    resize(1024, 700);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MainMenu1 = gvb::ui::named(new QMenuBar(this), QStringLiteral("MainMenu1"));
    MainMenu1->setNativeMenuBar(false);
    layout->setMenuBar(MainMenu1);
    // Entries are recorded in table order with allowed true; the lambda keeps a reference to the
    // item it received, so that item must outlive the menu.
    gvb::menu::build(*MainMenu1, [this](const Item& item, QAction* a, QMenu* m) {
        entries_.push_back(Entry{&item, a, m, true});
        if (m) {
            // Forms registered since the last look enable their entries before the user sees them.
            connect(m, &QMenu::aboutToShow, this, [this] { updateAvailability(); });
            return;
        }
        if (item.toggles) a->setCheckable(true);
        on(a, &QAction::triggered, [this, &item] { open(item); });
    });

    Panel3 = gvb::ui::named(new QFrame(this), QStringLiteral("Panel3"));
    auto* client = new QGridLayout(Panel3);
    client->setContentsMargins(0, 0, 0, 0);
    using gvb::brand::Picture;
    auto picture = [this](Picture::Kind kind, const QString& title, const char* name) {
        return gvb::ui::named(new Picture(kind, title, Panel3), QString::fromLatin1(name));
    };
    imagenGrupoVarneli = picture(Picture::Backdrop, gvb::brand::kGrupoVarneli, "imagenGrupoVarneli");
    imagenQuiroste = picture(Picture::Backdrop, gvb::brand::kQuiroste, "imagenQuiroste");
    imagenPelmor = picture(Picture::Backdrop, gvb::brand::kPelmor, "imagenPelmor");
    imagenDravix = picture(Picture::Backdrop, gvb::brand::kDravix, "imagenDravix");
    for (QWidget* w : {static_cast<QWidget*>(imagenGrupoVarneli), static_cast<QWidget*>(imagenQuiroste),
                       static_cast<QWidget*>(imagenPelmor), static_cast<QWidget*>(imagenDravix)}) {
        // All four backdrops share one grid cell, and FormShow leaves at most one of them visible.
        client->addWidget(w, 0, 0);
        w->hide();   // the edition's own picture shows when the menu does
    }
    imagenEmblema = picture(Picture::Emblem, QString(), "imagenEmblema");
    imagenEmblema->setFixedSize(360, 110);
    client->addWidget(imagenEmblema, 0, 0, Qt::AlignHCenter | Qt::AlignBottom);
    BANCA = gvb::ui::named(new QLineEdit(Panel3), QStringLiteral("BANCA"));
    BANCA->hide();
    tasaCambio = label(QString(), "tasaCambio", Panel3);
    tasaCambio->setFrameShape(QFrame::Panel);
    tasaCambio->setFrameShadow(QFrame::Raised);
    tasaCambio->setAutoFillBackground(true);
    tasaCambio->setMargin(8);
    QFont big = tasaCambio->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    tasaCambio->setFont(big);
    tasaCambio->hide();
    client->addWidget(tasaCambio, 0, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(Panel3, 1);

    Panel1 = gvb::ui::named(new QFrame(this), QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(8, 4, 8, 4);
    nombreBanca = label(QString(), "nombreBanca", Panel1);
    QFont bold = nombreBanca->font();
    bold.setBold(true);
    nombreBanca->setFont(bold);
    Label2 = label(QStringLiteral("Usuario:"), "Label2", Panel1);
    usuarioActual = label(QString(), "usuarioActual", Panel1);
    Label4 = label(QStringLiteral("Version :"), "Label4", Panel1);
    versionPrograma = label(QString(), "versionPrograma", Panel1);
    Label6 = label(QStringLiteral("I.D. :"), "Label6", Panel1);
    idInstalacion = label(QString(), "idInstalacion", Panel1);
    bottom->addWidget(nombreBanca);
    bottom->addStretch(1);
    for (QLabel* l : {Label2, usuarioActual, Label4, versionPrograma, Label6, idInstalacion}) bottom->addWidget(l);
    layout->addWidget(Panel1);

    xcambio = label(QString(), "xcambio", this);
    xcambio->hide();

    recevivo = timer(120000, "recevivo", this);
    pideclave = timer(1500000, "pideclave", this);
    Timer1 = timer(100, "Timer1", this);
    on(recevivo, &QTimer::timeout, [this] { recevivoTimer(); });
    on(pideclave, &QTimer::timeout, [this] { pideclaveTimer(); });
    on(Timer1, &QTimer::timeout, [this] { Timer1Timer(); });
    // Every statement that counts as activity gives the lock a full new interval.
    if (frmData)
        connect(frmData, &TfrmData::inactivityRestart, this, [this] {
            // Only a running lock restarts: start() with no argument begins a full new interval,
            // and a lock stopped by FormClose stays stopped.
            if (pideclave->isActive()) pideclave->start();
        });
}

TfrmMenu::~TfrmMenu() {
    // Clears the global only when it points to this menu, so destroying another instance leaves
    // the registered one in place.
    if (frmMenu == this) frmMenu = nullptr;
}

// Linear search by full path; if two entries share a path, the first in table order wins.
TfrmMenu::Entry* TfrmMenu::find(const QString& path) {
    for (auto& e : entries_)
        if (e.item->path() == path) return &e;
    return nullptr;
}

const TfrmMenu::Entry* TfrmMenu::find(const QString& path) const {
    for (const auto& e : entries_)
        if (e.item->path() == path) return &e;
    return nullptr;
}

QAction* TfrmMenu::action(const QString& path) const {
    const Entry* e = find(path);
    return e ? e->action : nullptr;
}

QMenu* TfrmMenu::submenu(const QString& path) const {
    const Entry* e = find(path);
    return e ? e->menu : nullptr;
}

bool TfrmMenu::isEnabled(const QString& path) const {
    const Entry* e = find(path);
    if (!e) return false;
    // Walks up through the parents' paths: for "A > B > C" it checks C, then "A > B", then "A",
    // whose empty parent ends with true. Any disabled or hidden level, or a parent path without an
    // entry, gives false.
    for (;;) {
        if (!e->action->isEnabled() || !e->action->isVisible()) return false;
        if (e->item->parent.isEmpty()) return true;
        e = find(e->item->parent);
        if (!e) return false;
    }
}

QStringList TfrmMenu::enabledEntries() const {
    QStringList l;
    for (const auto& e : entries_)
        if (e.item->kind != Kind::Submenu && isEnabled(e.item->path())) l << e.item->path();
    return l;
}

bool TfrmMenu::choose(const QString& path) {
    // Availability is refreshed first, so an entry whose form became openable since the last look
    // can be chosen.
    updateAvailability();
    if (!isEnabled(path)) return false;
    find(path)->action->trigger();
    return true;
}

void TfrmMenu::setAllowed(const QString& path, bool allowed) {
    // An unknown path is ignored; otherwise the flag changes and every entry is re-checked at
    // once.
    if (Entry* e = find(path)) {
        e->allowed = allowed;
        updateAvailability();
    }
}

void TfrmMenu::updateAvailability() {
    auto& registry = gvb::ui::FormRegistry::instance();
    for (auto& e : entries_) {
        // Submenu, Exit and Update entries follow the allowed flag alone. Example: an allowed Form
        // entry with condition SuperUser stays greyed while Superusu is "0".
        bool on = e.allowed;
        if (e.item->kind == Kind::Nothing) on = false;
        if (e.item->kind == Kind::Form && !registry.openable(e.item->target)) on = false;
        // An entry whose condition the session does not meet opens nothing: it is greyed, as an entry
        // the rights refuse, rather than chosen in vain.
        if (e.item->kind == Kind::Form && frmData && !holds(e.item->condition)) on = false;
        e.action->setEnabled(on);
    }
}

void TfrmMenu::applyRights(const QString& nivel) {
    // Only clears flags: an entry with positions {12, 40} whose position 40 is refused is
    // disabled, and nothing here enables it again.
    for (auto& e : entries_) {
        for (int p : e.item->positions)
            if (!gvb::rights::granted(nivel, p)) e.allowed = false;
    }
}

void TfrmMenu::open(const Item& item) {
    switch (item.kind) {
    case Kind::Exit: FileExitItemClick(); return;
    case Kind::Update: gvb::UpdateAndEnd(); return;
    case Kind::Form: break;
    default: return;
    }
    // Exit and Update act above without these checks; a Form entry checks the condition and the
    // registry again at the moment it is chosen.
    if (!holds(item.condition)) return;
    auto& registry = gvb::ui::FormRegistry::instance();
    if (!registry.openable(item.target)) return;
    // newEachTime asks the registry for a new instance through create instead of get.
    auto* form = qobject_cast<TForm*>(item.newEachTime ? registry.create(item.target) : registry.get(item.target));
    if (!form) return;
    // Fields are computed and set in table order before showing; per the header, a missing control
    // throws std::logic_error.
    for (const auto& field : item.fields) gvb::menu::apply(*form, field);
    form->ShowModal();
}

void TfrmMenu::showBankMessage(const QString& text) {
    auto& registry = gvb::ui::FormRegistry::instance();
    // Without a registered TfrmMoroso the message is dropped without notice.
    if (!registry.has(QStringLiteral("TfrmMoroso"))) return;
    auto* f = qobject_cast<TForm*>(registry.get(QStringLiteral("TfrmMoroso")));
    if (!f) return;
    gvb::menu::setText(*f, QStringLiteral("Memo1"), text);
    f->ShowModal();
}

void TfrmMenu::FormShow() {
    TfrmData& d = *frmData;
    const QString title = QApplication::applicationName();
    const std::pair<const QString*, gvb::brand::Picture*> pictures[] = {{&gvb::brand::kQuiroste, imagenQuiroste},
                                                                        {&gvb::brand::kGrupoVarneli, imagenGrupoVarneli},
                                                                        {&gvb::brand::kPelmor, imagenPelmor},
                                                                        {&gvb::brand::kDravix, imagenDravix}};
    bool known = false;
    // known holds only when the application name equals one of the four titles; then only the
    // matching picture shows. An unknown name leaves every backdrop as it was, hidden since
    // construction.
    for (const auto& [t, picture] : pictures) known = known || *t == title;
    if (known)
        for (const auto& [t, picture] : pictures) picture->setVisible(*t == title);

    const QString menuless = gvb::menu::menulessUser();
    // An empty setting disables nothing. The matching user has every flag cleared before the
    // rights run, and since applyRights only clears flags, every entry stays off.
    if (!menuless.isEmpty() && d.cheuser2 == menuless)
        for (auto& e : entries_) e.allowed = false;

    idInstalacion->setText(d.BDID);
    // Both timers start before the first poll, so the lock and the later polls run whatever that
    // poll returns.
    pideclave->start();
    recevivo->start();

    // The first keep-alive poll: proves the connection and fetches the bank's message.
    QString perro;
    const bool alive = poll(perro);

    nombreBanca->setText(d.NombreBanca);
    usuarioActual->setText(frmClave ? frmClave->cheuser : d.cheuser2);

    // Rights are applied whether or not the poll got through: a lost connection must not leave
    // every entry open.
    applyRights(d.Nivel);
    // Superusu is set after applyRights and before updateAvailability, whose condition checks read
    // it; swapping these would judge SuperUser entries by a stale flag.
    d.Superusu = gvb::rights::superUserFlag(d.Nivel);
    updateAvailability();

    if (!xcambio->text().isEmpty()) {
        tasaCambio->setText(QStringLiteral("CAMBIO : ") + xcambio->text());
        tasaCambio->show();
    } else {
        tasaCambio->hide();
    }

    // Notices come last, once the entries are settled; a poll answer of "X" shows no message.
    if (!alive) d.showLostConnection();
    else if (perro != u"X") showBankMessage(perro);

    Timer1->start();
}

void TfrmMenu::FormClose() {
    // Stopping the timers keeps polls, the lock and the factory from firing after the menu has
    // closed.
    recevivo->stop();
    pideclave->stop();
    Timer1->stop();
    if (frmClave) frmClave->Close();
}

QStringList TfrmMenu::openForms() const {
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && qobject_cast<TForm*>(w)) open << w->windowTitle();
    return open;
}

// Leaving with a form still open would lose its work: the user is asked first.
void TfrmMenu::FileExitItemClick() {
    const QStringList open = openForms();
    if (!open.isEmpty() &&
        !Confirm(QStringLiteral("Salir"),
                 QStringLiteral("Hay ventanas abiertas (%1). ¿Desea salir del sistema?").arg(open.join(QStringLiteral(", "))),
                 gvb::ui::Icon::Question, false))
        return;
    // When other forms are open and the user agrees, the whole program ends; when none are open,
    // only the menu closes.
    if (!open.isEmpty()) gvb::EndProgram(0);   // every window closes with the program
    Close();
}

void TfrmMenu::Timer1Timer() {
    Timer1->stop();
    auto& registry = gvb::ui::FormRegistry::instance();
    const QString factory = gvb::ui::classNameOf<TfrmIndexo>();
    // The factory class is registered on first use from frmIndexo; after that a new instance is
    // created at every call and shown modally.
    if (!registry.has(factory)) gvb::ui::registerForm(frmIndexo);
    if (auto* f = qobject_cast<TForm*>(registry.create(factory))) f->ShowModal();
    updateAvailability();
}

bool TfrmMenu::poll(QString& perro) {
    TfrmData& d = *frmData;
    // The query is made at the first poll and kept for later ones; the Close at the end leaves no
    // rows held between polls.
    if (!vivo_) vivo_ = std::make_unique<gvb::Query>(&d.Loteria, QStringLiteral("vivo"));
    vivo_->setConnection(&d.Loteria);
    vivo_->Close();
    vivo_->SQL.Clear();
    vivo_->SQL.Add(QStringLiteral("select b_vivo(") + d.Q(d.BDBANCA) + QStringLiteral(") as perro"));
    // Like Ejecutar2 it does not count as activity and reconnects once; but b_vivo records which
    // notices were shown, so it runs again only when the first run never reached the server (a
    // second run would answer "X" for a one-time notice whose answer was lost).
    bool alive = vivo_->run();
    if (!alive && vivo_->lastError().notSent() && d.AbrirConexion()) alive = vivo_->run();
    perro = alive ? vivo_->FieldByName(QStringLiteral("perro")).AsString() : QString();
    vivo_->Close();
    return alive;
}

void TfrmMenu::recevivoTimer() {
    if (!frmData) return;
    QString perro;
    if (!poll(perro)) {
        auto* notice = qobject_cast<TfrmNo_conexion*>(
            gvb::ui::FormRegistry::instance().get(QStringLiteral("TfrmNo_conexion")));
        if (notice) notice->Avisar();   // shows nothing while it is open already
        else frmData->showLostConnection();
        return;
    }
    if (perro == u"X") return;
    // While a message is on screen, later polls show nothing.
    if (auto* shown = qobject_cast<TForm*>(gvb::ui::FormRegistry::instance().existing(QStringLiteral("TfrmMoroso"))))
        if (shown->isVisible() || shown->showing()) return;
    showBankMessage(perro);
}

void TfrmMenu::pideclaveTimer() {
    auto& registry = gvb::ui::FormRegistry::instance();
    // Without a registered lock form the tick does nothing; the timer repeats, so the lock form is
    // looked for again at the next interval.
    if (!registry.has(QStringLiteral("TfrmPediClave"))) return;
    auto* lock = qobject_cast<TForm*>(registry.get(QStringLiteral("TfrmPediClave")));
    if (!lock || QApplication::activeWindow() == lock) return;
    lock->ShowModal();   // returns at once when it is already in its modal call
}

void TfrmMenu::showForm(const QString& className) {
    auto& registry = gvb::ui::FormRegistry::instance();
    if (!registry.openable(className)) return;   // not built into this console
    if (auto* f = qobject_cast<TForm*>(registry.get(className))) f->ShowModal();
}

void TfrmMenu::FormKeyDown(int Key, Qt::KeyboardModifiers Shift) {
    const Qt::KeyboardModifiers held =
        Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (Key == Qt::Key_F11) showForm(QStringLiteral("TfrmInfo_time"));
    if (Key == Qt::Key_F9) showForm(QStringLiteral("TfrmClave_mod"));
    if (Key == Qt::Key_F12 && held == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) && frmData) {
        const TfrmData& d = *frmData;
        // Example: BDBANCA "0001", Superusu "1" and a database equal to operatorDatabase() open
        // TfrmSorteador; any other bank code opens nothing.
        if (d.BDBASEDATO == gvb::menu::operatorDatabase() && d.BDBANCA == u"0001" && d.Superusu == u"1")
            showForm(QStringLiteral("TfrmSorteador"));
    }
    if (Key == Qt::Key_F5 && held == (Qt::ControlModifier | Qt::AltModifier)) showForm(QStringLiteral("TfrmAStyle"));
}

void TfrmMenu::keyPressEvent(QKeyEvent* e) {
    gvb::ui::guarded([&] { FormKeyDown(e->key(), e->modifiers()); });
    // The menu is the main window: Escape does not close it.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}
