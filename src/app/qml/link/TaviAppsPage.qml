import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// The family apps page: share the details, this app's update, and the family's other apps.
Popup {
    id: page

    function show() {
        Family.open()
        open()
    }

    objectName: "appsPage"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 800
    height: parent ? parent.height : 600
    modal: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onClosed: Family.close()
    background: Rectangle { color: HudTheme.background }

    Connections {
        target: Family
        function onUpdateProgress(fraction) { progressDialog.fraction = fraction }
        function onUpdateFinished(ok) { progressDialog.close() }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 56
            color: HudTheme.bar

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 6
                spacing: 6

                IconButton {
                    objectName: "appsBack"
                    iconName: "chevron_left"
                    tip: qsTr("Close")
                    onClicked: page.close()
                }
                HudText {
                    Layout.fillWidth: true
                    text: qsTranslate("rt", "TAVI apps")
                    color: HudTheme.text
                    font.pixelSize: 19
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: HudTheme.alpha(HudTheme.primary, 0.35)
            }
        }
        BusyIndicator {
            visible: !Family.loaded
            running: visible
            Layout.alignment: Qt.AlignCenter
        }
        Flickable {
            visible: Family.loaded
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: column.implicitHeight + 40
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column

                width: Math.min(760, page.width - 24)
                x: (page.width - width) / 2
                y: 16
                spacing: 14

                SectionCard {
                    objectName: "connectCard"
                    title: qsTranslate("rt", "Connect my TAVI apps")
                    icon: "hub"
                    spacing: 10

                    HudText {
                        width: parent.width
                        text: qsTranslate("rt", "Shares these details with every TAVI app on this device, so you enter them once.")
                        color: HudTheme.muted
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                    Flow {
                        width: parent.width
                        spacing: 6
                        visible: Family.chips.length > 0

                        Repeater {
                            model: Family.chips

                            // A long name wraps inside its chip rather than running off the card.
                            Pill {
                                required property var modelData

                                objectName: "chip_" + modelData.key
                                width: Math.min(implicitWidth, parent.width)
                                text: modelData.text
                                outlined: true
                            }
                        }
                    }
                    HudText {
                        visible: Family.chips.length === 0
                        width: parent.width
                        text: qsTranslate("rt", "Nothing to share yet — fill in your details in this app first.")
                        color: HudTheme.muted
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                    HudButton {
                        objectName: "connectButton"
                        width: Math.min(implicitWidth, parent.width)
                        iconName: "link"
                        enabled: !Family.connecting && Family.chips.length > 0
                        text: qsTranslate("rt", "Connect")
                        onClicked: Family.connectApps()
                    }
                }
                SectionCard {
                    objectName: "updatesCard"
                    title: qsTranslate("rt", "Updates")
                    icon: "system_update"
                    spacing: 10
                    trailing: Component {
                        Item {
                            implicitWidth: 36
                            implicitHeight: 36

                            BusyIndicator {
                                anchors.fill: parent
                                visible: Family.checking
                                running: visible
                            }
                            IconButton {
                                objectName: "checkAgain"
                                anchors.fill: parent
                                visible: !Family.checking
                                iconName: "refresh"
                                tip: qsTranslate("rt", "Check again")
                                onClicked: Family.checkAgain()
                            }
                        }
                    }

                    RowLayout {
                        objectName: "thisAppRow"
                        width: parent.width
                        spacing: 12

                        HudText {
                            objectName: "thisAppEmoji"
                            text: Family.thisEmoji
                            font.pixelSize: 26
                        }
                        Column {
                            Layout.fillWidth: true

                            HudText {
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: qsTranslate("rt", "This app")
                                color: HudTheme.text
                                font.pixelSize: 14
                                font.bold: true
                            }
                            HudText {
                                objectName: "updateState"
                                visible: !Family.systemInstall
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: Family.hasUpdate ? Family.released : qsTranslate("rt", "Up to date")
                                color: HudTheme.muted
                                font.pixelSize: 12
                            }
                            // A system install is updated with the rest of the system.
                            HudText {
                                objectName: "systemInstallLine"
                                visible: Family.systemInstall
                                width: parent.width
                                text: qsTr("This copy is installed for all users of this computer, so your system's package manager keeps it up to date.")
                                color: HudTheme.muted
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                            }
                        }
                        Icon {
                            visible: !Family.hasUpdate && !Family.systemInstall
                            name: "check_circle"
                            color: HudTheme.good
                        }
                        HudButton {
                            objectName: "updateButton"
                            visible: Family.hasUpdate
                            text: qsTranslate("rt", "Update")
                            onClicked: {
                                progressDialog.fraction = -1
                                progressDialog.open()
                                Family.runUpdate()
                            }
                        }
                    }
                    HudText {
                        visible: !Family.checking && !Family.hasUpdate && !Family.systemInstall
                        width: parent.width
                        text: qsTranslate("rt", "All your TAVI apps are up to date.")
                        color: HudTheme.muted
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
                Repeater {
                    model: Family.apps

                    HudPanel {
                        id: appCard

                        required property var modelData

                        objectName: "app_" + modelData.id
                        width: column.width
                        implicitHeight: appRow.implicitHeight + 24

                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: Family.openApp(appCard.modelData.id)
                        }
                        RowLayout {
                            id: appRow

                            x: 14
                            y: 12
                            width: parent.width - 28
                            spacing: 14

                            HudText {
                                objectName: "appEmoji"
                                text: appCard.modelData.emoji
                                font.pixelSize: 30
                            }
                            Column {
                                Layout.fillWidth: true
                                spacing: 2

                                HudText {
                                    width: parent.width
                                    text: appCard.modelData.name
                                    color: HudTheme.text
                                    font.pixelSize: 15
                                    font.bold: true
                                    wrapMode: Text.Wrap
                                }
                                HudText {
                                    width: parent.width
                                    text: appCard.modelData.about
                                    color: HudTheme.muted
                                    font.pixelSize: 12
                                    wrapMode: Text.Wrap
                                }
                            }
                            Icon {
                                name: "open_in_new"
                                color: HudTheme.muted
                            }
                        }
                    }
                }
            }
        }
    }

    HudDialog {
        id: progressDialog

        property real fraction: -1

        objectName: "updateDialog"
        modal: true
        closePolicy: Popup.NoAutoClose
        // The app's name comes from the registry: shown as plain text.
        header: HudText {
            padding: 20
            bottomPadding: 0
            wrapMode: Text.Wrap
            text: Family.updateTitle
            color: HudTheme.text
            font.pixelSize: 18
            font.bold: true
        }
        anchors.centerIn: Overlay.overlay
        width: Math.max(280, Math.min(420, page.width - 32))
        background: Rectangle {
            radius: HudTheme.radiusDialog
            color: HudTheme.surface
            border.color: HudTheme.alpha(HudTheme.primary, 0.35)
        }
        contentItem: Column {
            spacing: 10

            HudText {
                width: parent.width
                wrapMode: Text.Wrap
                text: progressDialog.fraction >= 0
                      ? qsTranslate("rt", "Downloading…") + "  " + Math.round(progressDialog.fraction * 100) + "%"
                      : qsTranslate("rt", "Downloading…")
                color: HudTheme.text
                font.pixelSize: 14
            }
            ProgressBar {
                width: parent.width
                indeterminate: progressDialog.fraction < 0
                value: Math.max(0, progressDialog.fraction)
            }
        }
    }
}
