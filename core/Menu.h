#pragma once
// The console's main window: the menu bar from which every function opens, the bank's name, user,
// version and installation at the bottom, the exchange rate, and the three timers (keep-alive poll,
// inactivity lock, and the one-shot start of the form factory).
//
// The whole menu is one table (gvb::menu::items()): where each entry sits, its caption, the rights
// positions that gate it, the form class it opens, an extra condition checked when it is chosen,
// its shortcut and the fields it sets on the form before showing it. An entry whose form class is
// not openable (not registered, or registered for its functions only while its own screen is not
// built) is disabled; it enables itself once the class is openable (checked whenever the menu is
// shown or a submenu opens). The form catalogue's test checks every target and field of the table
// against the registered forms (core/FormCatalogue.h).
#include "platform/Form.h"

#include <QDate>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QTimer;
namespace gvb {
class Query;
}
namespace gvb::brand {
class Picture;
}

namespace gvb::menu {

enum class Kind {
    Submenu,   // only opens its entries
    Form,      // shows a form modally
    Exit,      // closes the menu (and so the program)
    Update,    // starts the updater and ends the program
    Nothing,   // has no action: always disabled
};

// Checked when the entry is chosen; when it does not hold, the entry opens nothing.
enum class Condition {
    None,
    SuperUser,            // Superusu is "1"
    SuperUserOrCreator,   // Superusu is "1" or sicrea is not "0"
    HeadBank,             // Tipo is not "R"
    SuperUserAtHeadBank,  // Superusu is "1" and Tipo is not "R"
};

// A field an entry sets on its form before showing it: the control's name, the kind of value it
// takes, and the value, computed when the entry is chosen.
struct Field {
    enum Kind { Text, Date };
    QString control;
    Kind kind = Text;
    std::function<QString()> text;   // a Text field's value
    std::function<QDate()> date;     // a Date field's value (the control is also enabled)
};

struct Item {
    QString parent;               // path of the submenu that holds it; "" for the menu bar
    QString caption;
    Kind kind = Kind::Form;
    std::vector<int> positions;   // rights positions; every one must be granted
    QString target;               // the form class a Form entry opens
    Condition condition = Condition::None;
    QKeySequence shortcut;
    bool hidden = false;
    bool toggles = false;         // its tick toggles at every click
    bool newEachTime = false;     // a new instance of the form at every opening
    std::vector<Field> fields;    // set on the target before it shows

    QString path() const;         // parent and caption joined by " > "
};

inline const QString kSeparator = QStringLiteral(" > ");

// The main menu in display order, submenus before their entries. Separators are not entries.
const std::vector<Item>& items();
// The entries a sub-bank console may not use; the sign-in disables them when Tipo is "R".
const QStringList& subBankDisabled();

// Sets the text of a form's control (label, edit, combo box, memo) found by its name. A form that
// lacks the control is an error of the program: it throws std::logic_error.
void setText(QWidget& form, const QString& control, const QString& text);
// Sets a date control's date and enables it; throws std::logic_error when there is no such control.
void setDate(QWidget& form, const QString& control, const QDate& date);
// Why the form cannot take the field (no control of that name, or one that does not take that kind
// of value); "" when it can.
QString fieldProblem(const QWidget& form, const QString& control, Field::Kind kind);
// Sets an entry's field on its form (setText or setDate).
void apply(QWidget& form, const Field& field);

// Builds the table's menus into a menu bar. For every item, `made` receives the item, its action
// and, for a submenu, the menu.
void build(QMenuBar& bar, const std::function<void(const Item&, QAction*, QMenu*)>& made);

// The database whose head-bank super users may open the draw-selection form with Shift+Ctrl+Alt+F12:
// [menu] sorteador_base of console.ini in the working directory, "pquvez" when not set.
QString operatorDatabase();
// The built-in super user for whom the menu disables every entry, those of positions 89 to 91
// included: [menu] superusuario of console.ini in the working directory, "qomb" when not set.
QString menulessUser();

}  // namespace gvb::menu

class TfrmMenu : public TForm {
    Q_OBJECT
public:
    explicit TfrmMenu(QWidget* parent = nullptr);
    ~TfrmMenu() override;

    QMenuBar* MainMenu1 = nullptr;
    QFrame* Panel1 = nullptr;        // bottom panel
    QLabel* nombreBanca = nullptr;   // the bank's name
    QLabel* Label2 = nullptr;        // "Usuario:"
    QLabel* usuarioActual = nullptr;   // the user
    QLabel* Label4 = nullptr;        // "Version :"
    QLabel* versionPrograma = nullptr;   // the program version (the sign-in form sets it)
    QLabel* Label6 = nullptr;        // "I.D. :"
    QLabel* idInstalacion = nullptr;   // the installation token
    QLabel* xcambio = nullptr;       // hidden: the exchange-rate text from sign-in
    QFrame* Panel3 = nullptr;        // client area with the pictures
    gvb::brand::Picture* imagenGrupoVarneli = nullptr;
    gvb::brand::Picture* imagenQuiroste = nullptr;
    gvb::brand::Picture* imagenPelmor = nullptr;
    gvb::brand::Picture* imagenDravix = nullptr;
    gvb::brand::Picture* imagenEmblema = nullptr;
    QLineEdit* BANCA = nullptr;      // hidden
    QLabel* tasaCambio = nullptr;    // "CAMBIO : " and the exchange rate
    // The timers' intervals may be changed before the menu shows (tests shorten them); the lock's
    // interval is also set by the interval dialog (F11) for the rest of the run.
    QTimer* recevivo = nullptr;      // keep-alive poll, 120 s
    QTimer* pideclave = nullptr;     // inactivity lock, 1,500 s; restarted by every statement that counts
    QTimer* Timer1 = nullptr;        // 100 ms after showing: the form factory, once

    // Entries by path ("C&onfiguración > Grupos > Topes Grupos"); nullptr when there is none.
    QAction* action(const QString& path) const;
    QMenu* submenu(const QString& path) const;
    // The entry can be chosen: it is visible and enabled, and so is every menu above it.
    bool isEnabled(const QString& path) const;
    // Every entry (submenus excluded) that can be chosen, in table order.
    QStringList enabledEntries() const;
    // Chooses the entry as a click would; false (and nothing happens) when it cannot be chosen.
    bool choose(const QString& path);
    // Allows or forbids an entry (rights and the sign-in's sub-bank rule forbid; an allowed entry is
    // enabled only while its form class is openable).
    void setAllowed(const QString& path, bool allowed);
    // Re-checks which forms are openable and enables or disables the entries accordingly.
    void updateAvailability();

    void FileExitItemClick();
    // The captions of the console's other forms on screen (a leaving user is asked about them).
    QStringList openForms() const;
    void Timer1Timer();
    // The keep-alive poll: the bank's message (unless one is on screen already), or the
    // lost-connection notice (unless it is on screen already). It runs on a query object of its
    // own, so rows a form is still reading on the shared ones are never replaced, and it does not
    // count as activity for the lock.
    void recevivoTimer();
    // Shows the lock form unless it is the active window already.
    void pideclaveTimer();
    // F11 lock interval, F9 password change, Shift+Ctrl+Alt+F12 draw selection (head bank "0001",
    // super user, operatorDatabase()), Ctrl+Alt+F5 visual style. Others do nothing.
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);

protected:
    void FormShow() override;
    void FormClose() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Entry {
        const gvb::menu::Item* item;
        QAction* action;
        QMenu* menu;
        bool allowed = true;
    };
    Entry* find(const QString& path);
    const Entry* find(const QString& path) const;
    void open(const gvb::menu::Item& item);
    void applyRights(const QString& nivel);
    void showBankMessage(const QString& text);
    void showForm(const QString& className);
    // Runs b_vivo for the bank; false when it failed even after one reconnection.
    bool poll(QString& perro);
    std::unique_ptr<gvb::Query> vivo_;
    std::vector<Entry> entries_;
};

extern TfrmMenu* frmMenu;
