import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// The share sheet of the desktop: the reading's text with Copy, E-mail and Save as text.
HudDialog {
    id: dialog

    property string text
    property string subject
    property string name
    property string dob

    function showText(shareText, shareSubject) {
        text = shareText
        subject = shareSubject
        name = App.store.name
        dob = App.store.dobIso
        open()
    }

    objectName: "shareDialog"
    title: subject
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(560, (parent ? parent.width : 560) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : 800) - 32)
    padding: 16
    background: Rectangle {
        radius: HudTheme.radiusDialog
        color: HudTheme.surface
        border.color: HudTheme.alpha(HudTheme.primary, 0.35)
    }

    contentItem: ColumnLayout {
        spacing: 12

        // The text scrolls when the window is too short to show it whole.
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: Math.min(implicitHeight, 120)
            implicitHeight: shareText.implicitHeight + 24
            radius: HudTheme.radiusControl
            color: HudTheme.input
            border.color: HudTheme.line

            Flickable {
                id: shareFlick

                anchors.fill: parent
                anchors.margins: 1
                clip: true
                contentWidth: width
                contentHeight: shareText.implicitHeight + 22
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                HudText {
                    id: shareText

                    objectName: "shareText"
                    x: 11
                    y: 11
                    width: shareFlick.width - 22
                    text: dialog.text
                    color: HudTheme.text
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8

            HudButton {
                objectName: "copyButton"
                width: Math.min(implicitWidth, parent.width)
                iconName: "content_copy"
                text: qsTr("Copy")
                onClicked: {
                    Report.copyText(dialog.text)
                    App.messages.show(qsTr("Copied"), 2000, "", "")
                }
            }
            HudButton {
                objectName: "emailButton"
                width: Math.min(implicitWidth, parent.width)
                outlined: true
                iconName: "email"
                text: qsTr("E-mail")
                onClicked: Qt.openUrlExternally("mailto:?subject=" + encodeURIComponent(dialog.subject)
                                                + "&body=" + encodeURIComponent(dialog.text))
            }
            HudButton {
                objectName: "saveTextButton"
                width: Math.min(implicitWidth, parent.width)
                outlined: true
                iconName: "save_alt"
                text: qsTr("Save as text")
                onClicked: Report.saveText(dialog.name, dialog.dob, dialog.text)
            }
            HudButton {
                objectName: "closeShareButton"
                width: Math.min(implicitWidth, parent.width)
                outlined: true
                text: qsTr("Close")
                onClicked: dialog.close()
            }
        }
    }
}
