#include "platform/Form.h"

#include "platform/Dialogs.h"

#include <QShowEvent>

#include <exception>

namespace gvb::ui {

namespace {
ModalHook& hook() {
    static ModalHook h;
    return h;
}
}  // namespace

void setModalHook(ModalHook h) { hook() = std::move(h); }

int runModalDefault(TForm& form) { return form.exec(); }

void guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowError(QStringLiteral("Error desconocido"));
    }
}

}  // namespace gvb::ui

TForm::TForm(QWidget* parent) : QDialog(parent) {}
TForm::~TForm() = default;

int TForm::ShowModal() {
    auto& h = gvb::ui::hook();
    if (h) return h(*this);
    return gvb::ui::runModalDefault(*this);
}

void TForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        showing_ = true;
        gvb::ui::guarded([this] { FormShow(); });
    }
}

void TForm::done(int r) {
    gvb::ui::guarded([this] { FormClose(); });
    showing_ = false;
    QDialog::done(r);
}
