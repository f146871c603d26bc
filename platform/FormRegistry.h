#pragma once
// Every form class registers a creator under its class name; the registry keeps the one instance
// of each class for the whole run (get-or-create), or makes a fresh instance at every opening for
// the few classes that want that. It knows only the classes registered: a name nobody registered
// gives nullptr, never a stand-in. The registry knows no class of the application: which forms
// exist, and which are created at start-up or by the form factory, is the application's catalogue
// (core/FormCatalogue.h).
//
//   gvb::ui::registerForm(frmAgencia);                         // under its own class name
//   gvb::ui::form<TfrmAgencia>()->ShowModal();                 // the single instance
//   gvb::ui::FormRegistry::instance().open("TfrmTapados");    // per-opening: a new one each time
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <stdexcept>
#include <typeindex>
#include <vector>

class TForm;

namespace gvb::ui {

class FormRegistry {
public:
    using Creator = std::function<QObject*()>;

    static FormRegistry& instance();

    // Registers a class. perOpening: create() is used at every opening; the last instance made is
    // the one get() returns. Registering a name twice replaces its creator.
    void add(const QString& className, Creator creator, bool perOpening = false);
    bool has(const QString& className) const;
    bool perOpening(const QString& className) const;
    // A registered form that other code needs (its functions) but whose own screen is not built yet
    // is registered as not openable: the menu keeps its entries disabled. Registered forms are
    // openable unless said otherwise.
    void setOpenable(const QString& className, bool openable);
    bool openable(const QString& className) const;
    QStringList registered() const;              // in registration order

    QObject* get(const QString& className);      // get-or-create; nullptr when not registered
    QObject* existing(const QString& className) const;   // nullptr when not created (or gone)
    QObject* create(const QString& className);   // a new instance, which becomes the current one
    // An instance of the class made earlier and still alive becomes the current one again (a level
    // that opened another of its own class, once that one has closed); anything else is ignored.
    void makeCurrent(const QString& className, QObject* instance);
    // Shows the class's form modally (a new instance for per-opening classes); -1 when the class is
    // not registered or is not a form.
    int open(const QString& className);
    QStringList created() const;                 // classes with a live instance, in creation order

    // What creating a list of classes left undone.
    struct Creation {
        QStringList missing;    // not registered: nothing was created for them
        QStringList failures;   // their creation threw: "TfrmX: the error's text"
    };
    // Creates, in the list's order, every registered class of the list that has no instance yet; a
    // class whose creation throws is recorded and the next one is created all the same.
    Creation createEach(const QStringList& names);

    // Deletes every instance (end of the run, or between tests). Registrations stay.
    void destroyAll();
    // Forgets registrations and instances (tests).
    void clear();

    template <typename T>
    void bindType(const QString& className) { types_[std::type_index(typeid(T))] = className; }
    template <typename T>
    QString nameOf() const {
        auto it = types_.find(std::type_index(typeid(T)));
        return it == types_.end() ? QString() : it->second;
    }

    ~FormRegistry();

private:
    FormRegistry() = default;
    struct Entry {
        QString name;
        Creator creator;
        bool perOpening = false;
        bool openable = true;
        QPointer<QObject> current;
        std::vector<QPointer<QObject>> all;   // per-opening classes keep every instance until destroyAll
        quint64 createdAt = 0;
    };
    Entry* find(const QString& className);
    const Entry* find(const QString& className) const;
    std::vector<Entry> entries_;
    std::map<std::type_index, QString> types_;
    quint64 sequence_ = 0;
};

// The class name a form is registered under: the one its meta-object gives ("TfrmAgencia").
template <typename T>
QString classNameOf() {
    return QString::fromLatin1(T::staticMetaObject.className());
}

// Registers T under a name given by the caller (T is default-constructible). The application's
// forms use the overloads below, which take the name from the class; this one serves stand-ins
// that take another class's place (tests).
template <typename T>
void registerForm(const QString& className, bool perOpening = false) {
    auto& r = FormRegistry::instance();
    r.add(className, [] { return static_cast<QObject*>(new T()); }, perOpening);
    r.bindType<T>(className);
}

// Registers T under a given name and keeps the form's global variable (frmAgencia and the like)
// pointing at the instance the registry made last; the global goes back to nullptr when that
// instance is deleted.
template <typename T>
void registerForm(const QString& className, T*& global, bool perOpening = false) {
    auto& r = FormRegistry::instance();
    T** where = &global;
    r.add(className,
          [where] {
              T* made = new T();
              *where = made;
              QObject::connect(made, &QObject::destroyed, [where, made] {
                  if (*where == made) *where = nullptr;
              });
              return static_cast<QObject*>(made);
          },
          perOpening);
    r.bindType<T>(className);
}

// Registers T under its own class name, its global following the instance:
//   registerForm(frmAgencia);            // TfrmAgencia, one instance for the run
//   registerForm(frmTapados, true);      // TfrmTapados, a new instance at every opening
template <typename T>
void registerForm(T*& global, bool perOpening = false) {
    registerForm<T>(classNameOf<T>(), global, perOpening);
}

// The single instance of a registered class (created on first use); nullptr when T is not registered.
template <typename T>
T* form() {
    auto& r = FormRegistry::instance();
    return static_cast<T*>(r.get(r.nameOf<T>()));
}

// The way a form reaches another form: the single instance of a registered class, created on first
// use. A class nobody registered is an error of the program: it throws std::logic_error.
//   Tfrmusura& e = gvb::ui::single<Tfrmusura>();
template <typename T>
T& single() {
    if (T* f = form<T>()) return *f;
    throw std::logic_error(classNameOf<T>().toStdString() + " is not registered");
}

}  // namespace gvb::ui
