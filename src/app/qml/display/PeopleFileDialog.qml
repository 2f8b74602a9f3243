import QtQuick
import QtQuick.Dialogs
import Numerology

// The toolkit's file dialog for taking the saved people out of the app and bringing them back.
// Loaded on first use, so a start of the app does not load the dialogs.
Item {
    id: holder

    /// "export" or "import".
    property string mode: "export"
    readonly property alias dialog: fileDialog

    function openFor(newMode) {
        mode = newMode
        if (mode === "export")
            fileDialog.selectedFile = App.peopleFolder + "/" + App.exportFileName()
        fileDialog.open()
    }

    FileDialog {
        id: fileDialog

        objectName: "peopleFileDialog"
        title: holder.mode === "export" ? qsTr("Export people…") : qsTr("Import people…")
        fileMode: holder.mode === "export" ? FileDialog.SaveFile : FileDialog.OpenFile
        acceptLabel: holder.mode === "export" ? qsTr("Export") : qsTr("Import")
        defaultSuffix: "json"
        nameFilters: [qsTr("Saved people (*.json)")]
        currentFolder: App.peopleFolder
        onAccepted: {
            if (holder.mode === "export")
                App.exportPeople(selectedFile)
            else
                App.importPeople(selectedFile)
        }
    }
}
