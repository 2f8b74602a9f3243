import QtQuick
import Numerology

// Shown instead of a person-based tab while the current name is blank.
TabBody {
    objectName: "nextPerson"

    SectionCard {
        objectName: "nextPersonCard"
        title: qsTr("Next person")
        icon: "person_add"
        spacing: 14

        HudText {
            width: parent.width
            text: qsTr("Enter the next person's name and date of birth to see their numbers.")
            color: HudTheme.text
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        HudButton {
            objectName: "enterPersonButton"
            width: Math.min(implicitWidth, parent.width)
            iconName: "edit"
            text: qsTr("Enter name and date of birth")
            onClicked: App.editPerson()
        }
    }
}
