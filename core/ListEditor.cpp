/*
 * Builds the list and editor forms from their spec tables and runs what their buttons do, calling
 * the subclass's virtuals at fixed points. A ListForm rereads its grid through Rellenar on each
 * show and after each add, modify or successful delete. A delete runs in a fixed order: confirm,
 * call, audit, reread. An EditorForm keeps fields_ and controls_ in step by index. On "Aceptar" it
 * checks the required fields in table order, then calls save, records the audit, and closes with
 * mrOk. A failed outcome from read, save or a deletion is shown through showFailure, and the form
 * stays as it was. Also defined here are TForm::data, which every form uses to reach the data
 * module, and refusal, which builds a refused Outcome from the program's own text.
 */
#include "core/ListEditor.h"

#include "core/GridFill.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

// The form base's way to the data module: the core owns the module, so the core defines it.
TfrmData& TForm::data() const {
    // Every form reaches the data module through this call; without a module the call throws a
    // logic_error naming the form.
    if (!frmData) throw std::logic_error(objectName().toStdString() + ": there is no data module");
    return *frmData;
}

namespace gvb::kit {

// Carries no query, only an error with the text as its message, so a refusal looks like the
// server's refusals when shown.
Outcome refusal(const QString& text) {
    db::Error e;
    e.sqlstate = "45000";
    e.message = text.toStdString();
    return Outcome(Outcome::Kind::Refused, nullptr, std::move(e));
}

// ---- the list ----------------------------------------------------------------------------------

ListForm::ListForm(QWidget* parent, const ListSpec& spec)
    : TForm(parent), noRow_(spec.noRow), noRowOnModify_(spec.noRowOnModify) {
    setObjectName(spec.name);
    setCaption(spec.caption);
    resize(spec.size);

    Lista = ui::named(new ui::Grid(this), spec.grid);
    Lista->SetColumns(spec.columns);

    ui::ButtonRow buttons(this);
    cmdAgregar = buttons.add(QStringLiteral("Agregar"), QStringLiteral("cmdAgregar"), [this] { cmdAgregarClick(); });
    // A list without "Modificar" keeps cmdModificar null and gets no double click either.
    if (spec.modify)
        cmdModificar =
            buttons.add(QStringLiteral("Modificar"), QStringLiteral("cmdModificar"), [this] { cmdModificarClick(); });
    cmdEliminar = buttons.add(QStringLiteral("Eliminar"), QStringLiteral("cmdEliminar"), [this] { cmdEliminarClick(); });
    buttons.stretch();
    cmdCerrar = buttons.add(QStringLiteral("Cerrar"), QStringLiteral("cmdCerrar"), [this] { Close(); });

    outer_ = new QVBoxLayout(this);
    // The grid takes all the extra height; the buttons keep theirs.
    outer_->addWidget(Lista, 1);
    outer_->addLayout(buttons.layout());

    if (spec.modify) on(Lista, &ui::Grid::CellDblClick, [this] { cmdModificarClick(); });
}

// The list is read again each time the form is shown.
void ListForm::FormShow() { Rellenar(); }

void ListForm::fillRow(Query&, int) {}

// Without an override, "Modificar" only rereads the list.
void ListForm::openRow(int) {}

void ListForm::Rellenar() {
    const Outcome r = read(data());
    if (!r) {
        Lista->ClearRows();   // an empty list because the statement failed: the failure says so
        showFailure(r);
        return;
    }
    Query& q = *r.query();
    // The grid is filled by column name; fillRow then adds whatever is not a plain field, row by
    // row.
    fillGrid(*Lista, q, [&](int row) { fillRow(q, row); });
    afterFill();
}

int ListForm::selected(bool tell) {
    const int r = Lista->SelectedRow();
    // Stays silent when not told to speak or when the spec gives no noRow text.
    if (r < 0 && tell && !noRow_.isEmpty()) ShowMessage(noRow_);
    return r;
}

void ListForm::cmdAgregarClick() {
    openNew();
    Rellenar();
}

void ListForm::cmdModificarClick() {
    const int r = selected(noRowOnModify_);
    if (r < 0) return;
    openRow(r);
    Rellenar();
}

void ListForm::cmdEliminarClick() {
    const int r = selected(true);
    if (r < 0) return;
    const std::optional<Deletion> del = deletion(r);
    if (!del) return;
    // Confirm's last argument makes "Sí" the default answer.
    if (!del->question.isEmpty() &&
        !Confirm(QStringLiteral("Información"), del->question, ui::Icon::Question, true))
        return;
    TfrmData& d = data();
    const Outcome out = del->call(d);
    if (!out) {
        showFailure(out);   // refused or lost: the row is still there, and so is the list
        return;
    }
    // The delete's query, if any, is closed before the audit and the reread.
    if (out.query()) out.query()->Close();
    if (!del->audit.isEmpty()) d.audit(del->audit);
    Rellenar();
}

// ---- the editor --------------------------------------------------------------------------------

EditorForm::EditorForm(QWidget* parent, const EditorSpec& spec) : TForm(parent), fields_(spec.fields) {
    setObjectName(spec.name);
    setCaption(spec.caption);
    // A title bar without the window's own buttons, so the editor closes only through "Aceptar" or
    // "Cancelar".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(spec.size);

    grid_ = new QGridLayout;
    int row = 0;
    // controls_[i] is the control for fields_[i]; control() and cmdAceptarClick depend on this
    // one-to-one order.
    for (const Field& f : fields_) {
        QWidget* w = nullptr;
        switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::Code:
        case FieldKind::Amount: {
            auto* e = new QLineEdit(this);
            // A length of 0 sets no limit.
            if (f.length > 0) e->setMaxLength(f.length);
            if (f.kind == FieldKind::Amount) e->setAlignment(Qt::AlignRight);
            w = e;
            break;
        }
        case FieldKind::Date: {
            auto* e = new QDateEdit(this);
            e->setCalendarPopup(true);
            w = e;
            break;
        }
        case FieldKind::Choice: {
            auto* c = new QComboBox(this);
            c->addItems(f.choices);
            w = c;
            break;
        }
        case FieldKind::Shown:
            w = new QLabel(this);
            break;
        }
        w->setObjectName(f.name);
        controls_.push_back(w);
        grid_->addWidget(new QLabel(f.caption, this), row, 0);
        grid_->addWidget(w, row, 1);
        ++row;
    }

    ui::ButtonRow buttons(this);
    buttons.stretch();
    cmdAceptar = buttons.add(QStringLiteral("Aceptar"), QStringLiteral("cmdAceptar"), [this] { cmdAceptarClick(); });
    cmdCancelar = buttons.add(QStringLiteral("Cancelar"), QStringLiteral("cmdCancelar"), [this] { Close(); });

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid_);
    outer->addStretch(1);
    outer->addLayout(buttons.layout());
}

QWidget* EditorForm::control(const QString& name) const {
    // Searched in table order; with two fields of the same name, the first one wins.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name) return controls_[i];
    throw std::logic_error(objectName().toStdString() + ": no field " + name.toStdString());
}

QLineEdit* EditorForm::line(const QString& name) const {
    if (auto* e = qobject_cast<QLineEdit*>(control(name))) return e;
    throw std::logic_error(objectName().toStdString() + ": " + name.toStdString() + " is no text field");
}

QComboBox* EditorForm::choice(const QString& name) const {
    if (auto* c = qobject_cast<QComboBox*>(control(name))) return c;
    throw std::logic_error(objectName().toStdString() + ": " + name.toStdString() + " is no choice");
}

QDateEdit* EditorForm::date(const QString& name) const {
    if (auto* e = qobject_cast<QDateEdit*>(control(name))) return e;
    throw std::logic_error(objectName().toStdString() + ": " + name.toStdString() + " is no date");
}

QLabel* EditorForm::shown(const QString& name) const {
    if (auto* l = qobject_cast<QLabel*>(control(name))) return l;
    throw std::logic_error(objectName().toStdString() + ": " + name.toStdString() + " is no shown value");
}

void EditorForm::cmdAceptarClick() {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const Field& f = fields_[i];
        if (!f.required) continue;
        QString text;
        // Text is trimmed, so a field holding only spaces counts as empty.
        if (auto* e = qobject_cast<QLineEdit*>(controls_[i])) text = e->text().trimmed();
        else if (auto* c = qobject_cast<QComboBox*>(controls_[i])) text = c->currentText();
        else text = QStringLiteral("x");   // a date box always holds a date
        if (text.isEmpty()) {
            QString name = f.caption;
            while (name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char(':'))) name.chop(1);
            ShowMessage(QStringLiteral("Debe indicar: ") + name);
            controls_[i]->setFocus();
            return;
        }
    }
    TfrmData& d = data();
    const Outcome r = save(d);
    if (!r) {
        showFailure(r);
        return;
    }
    // The save's query is closed, then the audit is recorded, and only then does the editor close
    // with mrOk.
    if (r.query()) r.query()->Close();
    const QString audit = auditText();
    if (!audit.isEmpty()) d.audit(audit);
    setModalResult(ui::mrOk);
}

}  // namespace gvb::kit
