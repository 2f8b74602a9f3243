import QtQuick
import QtQuick.Dialogs
import Numerology

// The toolkit's dialogs for taking the saved people out of the app and bringing them back: a
// folder for an export (its file is named by the date), a file for an import. Loaded on first
// use, so a start of the app does not load the dialogs.
Item {
    id: holder

    /// The dialog of the last openFor().
    property var dialog: null

    function openFor(mode) {
        dialog = mode === "export" ? folderDialog : fileDialog
        dialog.currentFolder = App.peopleFolder
        dialog.open()
    }

    FolderDialog {
        id: folderDialog

        objectName: "exportPeopleDialog"
        title: qsTr("Export people…")
        acceptLabel: qsTr("Export")
        onAccepted: App.exportPeople(selectedFolder)
    }
    FileDialog {
        id: fileDialog

        objectName: "importPeopleDialog"
        title: qsTr("Import people…")
        acceptLabel: qsTr("Import")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Saved people (*.json)")]
        onAccepted: App.importPeople(selectedFile)
    }
}
