#pragma once
// The choice of an other system, shared by the forms of the other systems: a drop-down `ajustes` of
// the systems' names in upper case, the hidden list of their ids in the same order (`Memo1`) and the
// hidden label `elid` with the id of the chosen entry.
//
//   gvb::othersys::SystemChoice systems{this};                     // a member of the form
//   systems.onChoose([this] { ajustesChange(); });                 // a choice by the user
//   if (!systems.fill(d, d.mino(cLoteriar->text()))) ...           // in FormShow: failure shown
//
// fill() offers the systems a sub-bank (or the bank) may import: those of the head office and of the
// banks above it that are available, and its own. What is chosen after a fill is the form's:
// nothing (elid empty), the first entry, or "Todos" put first (elid "Todos"). The fill does not
// count as a choice by the user.
#include "core/Data.h"

#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class TForm;
namespace gvb::ui {
class Grid;
}

namespace gvb::othersys {

// The other systems' forms export their grid as "Ventas Global Sistemas Consolidados " and the
// business date, every column with its header; columns A and B, and the `codes` ranges ("G2:G"), as
// text so codes keep their leading zeros.
void exportGrid(gvb::ui::Grid& grid, const TfrmData& d, const QStringList& codes = {});

// The systems offered to the sub-bank `code`: cargos_concepto's rows (all columns) of the systems it
// may import.
QString offerStatement(const TfrmData& d, const QString& code);

class SystemChoice {
public:
    enum class Start { Nothing, First, All };

    explicit SystemChoice(TForm* form);
    SystemChoice(const SystemChoice&) = delete;
    SystemChoice& operator=(const SystemChoice&) = delete;

    QComboBox* ajustes = nullptr;
    QLabel* elid = nullptr;
    QStringList Memo1;             // the ids, line i for entry i of ajustes
    QStringList owners;            // the owning bank of entry i (cod_banca); empty for "Todos"

    // Empties the choice and refills it for `code`; a failed read is shown and leaves it empty.
    bool fill(TfrmData& d, const QString& code, Start start = Start::Nothing);
    // A choice of the user: elid takes the matching id, then `handler` runs.
    void onChoose(std::function<void()> handler) { handler_ = std::move(handler); }

    QString id() const;            // elid
    bool chosen() const { return !id().isEmpty(); }
    bool all() const;              // "Todos" is chosen
    QString name() const;          // the text of the chosen entry
    QString owner() const;         // the bank that owns the chosen system (cod_banca), or empty

private:
    void take(int index);
    std::function<void()> handler_;
};

}  // namespace gvb::othersys
