#pragma once
// The lists of the value family (an agency's commissions, a sub-bank's percentages, a sub-bank's
// maxima), written once: one owner's rows, one per lottery, with the thirteen values, the filter radios
// r1 .. r5, the lottery cell coloured by its kind, the running "TOTAL:", the creation of the owner's
// default rows when a fill finds none, the columns hidden by the premia mode (lapre) and the own-limit
// flag (xtopepa), the rights of zzmocoage on "Modificar", "Mod. Todas" and "Copiar De..", the copy from
// another owner and the export to Excel. A member describes itself in a ListSpec and opens its own
// editors:
//
//   class TfrmPorcentajes : public TValueList {
//       TfrmPorcentajes() : TValueList(spec()) { ... }
//       void openOne(int row) override;   // "Modificar" on the selected row
//       void openSet() override;          // "Mod. Todas"
//   };
#include "core/base/Statement.h"
#include "lotteries/ValueFamily.h"
#include "platform/Form.h"

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class TfrmData;
class QRadioButton;
class QGroupBox;
class QVBoxLayout;
namespace gvb::ui {
class Grid;
}

namespace gvb::valores {

struct ListSpec {
    QString caption;
    QString objectName;
    Captions captions;

    // Columns: the owner (grid column and header), the lottery, the state where there is one (right
    // after the lottery, or last under stateName), the thirteen values XA .. XM.
    QString ownerHeader;                  // "Agencia", "Receptor"
    QString nameLabel;                    // before Nombre: "Nombre:", "Nombre Receptoria:"
    bool ownerShown = false;              // the maxima list shows it; the others hide it after a fill
    enum class State { None, AfterLottery, Last } state = State::None;
    QString stateName = QStringLiteral("Estado");   // the state column's name ("tado" last)
    bool textValues = false;              // values as right-aligned text (the sub-bank percentages)

    // The fill: the select for the owner (values through quote), the filter condition appended; the
    // fields read: owner, lottery, state, the thirteen values in order, and the kind "consigno".
    std::function<QString(const gvb::lotset::Quote&, const QString& owner)> select;
    QString ownerField, lotteryField, stateField;
    std::array<QString, kValues> valueFields;

    // The owner's default rows, created when a fill finds none: once per opening whatever the filter
    // (OncePerShowing: the one-shot flag paso, cleared when the list closes, so the opener's fill and
    // the fills while it shows try once), or once per fill with the filter "Todas" (OnlyAll).
    QString createRoutine;
    bool fillsOnShow = false;             // showing selects "Todas" and fills for Codigo
    enum class Create { OncePerShowing, OnlyAll } create = Create::OncePerShowing;

    bool premiaHiding = false;            // columns hidden by lapre
    bool ownLimitHiding = false;          // "Tope Triple" and "Tope Termi" hidden by xtopepa "SI"
    bool doubleClickOpens = false;        // a double click does what "Modificar" does (same rights:
                                          // only with zzmocoage "1"; "Modificar" starts disabled)

    // "Copiar De..": the input box, the check of the source ("esmiag", "esmirec" or empty for none,
    // skipped at the head office), the select of the source's rows (the quoted source appended), the
    // routine run with (current, source) and the audit text written after it ran (empty: none).
    QString copyTitle, copyPrompt;
    QString copyCheck;
    QString copySelect;
    QString copyRoutine;
    std::function<QString(const QString& source, const QString& current)> copyAudit;

    QString excelPrefix;                  // "Porcentaje de Agencias "
};

class TValueOne;
class TValueSet;

class TValueList : public TForm {
    Q_OBJECT
public:
    explicit TValueList(ListSpec spec, QWidget* parent = nullptr);

    const ListSpec& spec() const { return spec_; }

    QLabel* Codigo = nullptr;             // the owner's code and name, set by the opener
    QLabel* Nombre = nullptr;
    QLabel* xtopepa = nullptr;            // hidden: the owner's own-limit flag ("SI" hides the limits)
    QLabel* lapre = nullptr;              // hidden: the sub-bank's premia mode
    gvb::ui::Grid* Tabla = nullptr;
    // Shown, and the editing buttons' tip, while the bank's option 12 keeps the values from changes.
    static const QString kEditingOff;
    QLabel* Label8 = nullptr;             // the row count beside "TOTAL:"
    QRadioButton* r1 = nullptr;           // "Todas"
    QRadioButton* r2 = nullptr;           // "Sin signo"
    QRadioButton* r3 = nullptr;           // "Con Signo"
    QRadioButton* r4 = nullptr;           // "4 Cifras"
    QRadioButton* r5 = nullptr;           // "Figuras"
    QPushButton* Pmodificar = nullptr;    // "Modificar"
    QPushButton* bsSkinButton1 = nullptr; // "Mod. Todas"
    QPushButton* bsSkinButton2 = nullptr; // "Copiar De.."
    QPushButton* cmdCerrar = nullptr;
    QPushButton* BitBtn1 = nullptr;       // "Exportar a Excel"
    QPushButton* cmdAgregar = nullptr;    // hidden
    QPushButton* cmdVaciar = nullptr;     // hidden

    // The owner the list was last filled for.
    QString current() const { return current_; }
    // One-shot flag of the default rows' creation: "" or "X".
    QString paso;

    // Fills the list for the owner (the current owner from now on).
    void Rellenar(const QString& owner);
    // The selected filter radio, 1 .. 5.
    int filterRadio() const;

    void PmodificarClick();
    void bsSkinButton1Click();
    void bsSkinButton2Click();
    void BitBtn1Click();
    void TablaClick();

protected:
    void FormShow() override;
    void FormClose() override;
    // "Modificar" on a row, "Mod. Todas": the member's editors.
    virtual void openOne(int row) = 0;
    virtual void openSet() = 0;
    // After a fill that found rows (the agency list's averages).
    virtual void afterRows() {}
    // The texts for the editor's fields from a row: value 1 as a whole number, the others as decimal text.
    Fields rowFields(int row) const;
    // The sub-bank lists' editors (percentages, maxima), which carry the premia mode lapre: the row's
    // editor in modify mode with the row's owner, lottery and values; the set editor for the owner and
    // the filter in view, after which the list refills and "Modificar" waits for a new row.
    void openRowEditor(TValueOne& e, int row);
    void openSetEditor(TValueSet& e);
    // Shown when "Modificar" or "Mod. Todas" finds no current owner; false then.
    bool requireOwner();
    // Added to the layout by the member (the agency list's averages panel) above the grid.
    void addPanel(QWidget* panel);

private:
    void fill(const QString& owner, bool mayCreate);
    void applyHiding();
    bool rightsAllow() const;

    ListSpec spec_;
    QString current_;
    QVBoxLayout* body_ = nullptr;
};

}  // namespace gvb::valores
