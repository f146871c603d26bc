#include "platform/FormRegistry.h"

#include "platform/Form.h"

#include <QCoreApplication>

#include <algorithm>

namespace gvb::ui {

FormRegistry& FormRegistry::instance() {
    static FormRegistry r;
    return r;
}

FormRegistry::~FormRegistry() {
    // Widgets can only go while the application object exists; after it, the process is ending.
    if (QCoreApplication::instance()) destroyAll();
}

FormRegistry::Entry* FormRegistry::find(const QString& className) {
    for (auto& e : entries_)
        if (e.name == className) return &e;
    return nullptr;
}

const FormRegistry::Entry* FormRegistry::find(const QString& className) const {
    for (const auto& e : entries_)
        if (e.name == className) return &e;
    return nullptr;
}

void FormRegistry::add(const QString& className, Creator creator, bool perOpening) {
    if (className.isEmpty() || !creator) return;
    if (Entry* e = find(className)) {
        e->creator = std::move(creator);
        e->perOpening = perOpening;
        return;
    }
    entries_.push_back(Entry{className, std::move(creator), perOpening, true, {}, {}, 0});
}

bool FormRegistry::has(const QString& className) const { return find(className) != nullptr; }

void FormRegistry::setOpenable(const QString& className, bool openable) {
    if (Entry* e = find(className)) e->openable = openable;
}

bool FormRegistry::openable(const QString& className) const {
    const Entry* e = find(className);
    return e && e->openable;
}

bool FormRegistry::perOpening(const QString& className) const {
    const Entry* e = find(className);
    return e && e->perOpening;
}

QStringList FormRegistry::registered() const {
    QStringList l;
    for (const auto& e : entries_) l << e.name;
    return l;
}

QObject* FormRegistry::existing(const QString& className) const {
    const Entry* e = find(className);
    return e ? e->current.data() : nullptr;
}

QObject* FormRegistry::create(const QString& className) {
    Entry* e = find(className);
    if (!e) return nullptr;
    QObject* o = e->creator();
    if (!o) return nullptr;
    if (o->objectName().isEmpty()) {
        // The global's name: the class name without its leading T ("frmAgencia").
        o->setObjectName(className.startsWith(u'T') ? className.mid(1) : className);
    }
    if (!e->perOpening && e->current) delete e->current.data();
    e->current = o;
    e->all.erase(std::remove_if(e->all.begin(), e->all.end(), [](const QPointer<QObject>& p) { return p.isNull(); }),
                 e->all.end());
    e->all.emplace_back(o);
    e->createdAt = ++sequence_;
    return o;
}

void FormRegistry::makeCurrent(const QString& className, QObject* instance) {
    Entry* e = find(className);
    if (!e || !instance) return;
    for (const auto& p : e->all)
        if (p.data() == instance) e->current = p;
}

QObject* FormRegistry::get(const QString& className) {
    Entry* e = find(className);
    if (!e) return nullptr;
    if (e->current) return e->current.data();
    return create(className);
}

int FormRegistry::open(const QString& className) {
    Entry* e = find(className);
    if (!e) return -1;
    QObject* o = e->perOpening ? create(className) : get(className);
    auto* f = qobject_cast<TForm*>(o);
    if (!f) return -1;
    return f->ShowModal();
}

QStringList FormRegistry::created() const {
    std::vector<const Entry*> live;
    for (const auto& e : entries_)
        if (e.current) live.push_back(&e);
    std::sort(live.begin(), live.end(), [](const Entry* a, const Entry* b) { return a->createdAt < b->createdAt; });
    QStringList l;
    for (const Entry* e : live) l << e->name;
    return l;
}

FormRegistry::Creation FormRegistry::createEach(const QStringList& names) {
    Creation c;
    for (const QString& n : names) {
        if (!has(n)) {
            c.missing << n;
            continue;
        }
        if (existing(n)) continue;
        try {
            get(n);
        } catch (...) {
            c.failures << n + QStringLiteral(": ") + currentExceptionText();
        }
    }
    return c;
}

void FormRegistry::destroyAll() {
    for (auto& e : entries_) {
        for (auto& p : e.all) delete p.data();
        e.all.clear();
        e.current = nullptr;
    }
}

void FormRegistry::clear() {
    destroyAll();
    entries_.clear();
    types_.clear();
}

}  // namespace gvb::ui
