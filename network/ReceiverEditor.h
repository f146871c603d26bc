#pragma once
// What the receiver administrator (TfrmReceptor) hands the receiver editor TfrmModifiRece and reads
// back from it. The editor implements this next to TForm; the administrator reaches it through the
// form registry, so its "Agregar" and "Modificar" stay disabled while no editor is registered.
//
// After a creation that happened, the editor sets the administrator's Label1 to "S" and leaves the
// new code in codigo(): the administrator then rebuilds its tree and selects the new receiver.
#include <QString>

namespace gvb::network {

class ReceiverEditor {
public:
    virtual ~ReceiverEditor() = default;
    virtual void setMision(int mision) = 0;             // 1 create, 2 change
    virtual void setCodigo(const QString& code) = 0;    // cCodigo: the receiver to change
    virtual QString codigo() const = 0;                 // cCodigo as it stands
};

}  // namespace gvb::network
