import QtQuick
import QtQuick.Controls
import Numerology

// The family apps button: a badge while an update is available; opens the family apps page.
ToolButton {
    id: button

    signal openApps

    objectName: "appsButton"
    Accessible.name: qsTranslate("rt", "TAVI apps")
    implicitWidth: 40
    implicitHeight: 40
    contentItem: Item {
        Icon {
            anchors.centerIn: parent
            name: "apps"
            size: 22
        }
        Rectangle {
            objectName: "updateBadge"
            visible: Family.updateCount >= 1
            x: parent.width / 2 + 4
            y: 2
            width: 16
            height: 16
            radius: 8
            color: HudTheme.bad

            HudText {
                anchors.centerIn: parent
                text: Family.updateCount
                color: "white"
                font.pixelSize: 10
                font.bold: true
            }
        }
    }
    onClicked: openApps()

    FocusRing {
        round: true
    }

    HoverTip {
        shown: button.hovered
        text: Family.updateCount >= 1 ? qsTranslate("rt", "TAVI apps") + " · " + qsTranslate("rt", "Update available")
                                      : qsTranslate("rt", "TAVI apps")
    }
}
