import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Numerology

// A drop-down list of the saved people with a filter; only the rows in view are built, so a
// practitioner's thousands of clients open at once.
Popup {
    id: picker

    property bool showAligned: false

    signal picked(int index, string name, string dobIso)

    // The row under the keyboard's highlight, as if clicked.
    function pickCurrent() {
        if (list.currentItem)
            list.currentItem.clicked()
    }

    width: Overlay.overlay ? Math.min(360, Overlay.overlay.width - 16) : 360
    height: Math.min(460, list.contentHeight + filter.height + 24)
    padding: 8
    // Kept inside a narrow window.
    margins: 8
    // A list opened in the moment after a start, before the saved people are read, shows them.
    onAboutToShow: App.store.readSavedPeople()
    onOpened: {
        filter.text = ""
        list.currentIndex = 0
        filter.forceActiveFocus()
    }
    background: Rectangle {
        radius: HudTheme.radiusControl
        color: HudTheme.surface
        border.color: HudTheme.alpha(HudTheme.primary, 0.35)
    }

    contentItem: ColumnLayout {
        spacing: 6

        HudTextField {
            id: filter

            objectName: "peopleFilter"
            Layout.fillWidth: true
            hint: qsTr("Search")
            // The arrows move through the list and Enter picks, so the filter never has to let go.
            Keys.onDownPressed: list.incrementCurrentIndex()
            Keys.onUpPressed: list.decrementCurrentIndex()
            Keys.onReturnPressed: picker.pickCurrent()
            Keys.onEnterPressed: picker.pickCurrent()
            onTextChanged: list.currentIndex = 0
        }
        ListView {
            id: list

            objectName: "peopleList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: PeopleFilter {
                sourceModel: App.store.peopleModel
                text: filter.text
            }
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                id: row

                required property int index
                required property string name
                required property string dobIso
                required property string dobText
                required property bool hasAlignment

                objectName: "person" + index
                width: list.width
                highlighted: ListView.isCurrentItem
                Accessible.name: row.name + ", " + row.dobText
                // The row Enter would pick, plain to see in either theme.
                background: Rectangle {
                    radius: 6
                    color: row.highlighted ? HudTheme.alpha(HudTheme.primary, 0.18)
                                           : (row.hovered ? HudTheme.alpha(HudTheme.primary, 0.08) : "transparent")
                }
                onClicked: {
                    picker.picked(list.model.mapToSource(list.model.index(index, 0)).row, name, dobIso)
                    picker.close()
                }
                contentItem: RowLayout {
                    spacing: 8

                    HudText {
                        Layout.fillWidth: true
                        text: row.name + " · " + row.dobText
                        color: HudTheme.text
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }
                    Icon {
                        objectName: "alignedMark"
                        visible: picker.showAligned && row.hasAlignment
                        name: "tune"
                        size: 16
                        color: HudTheme.accent

                        HoverHandler { id: tuneHover }
                        HoverTip {
                            shown: tuneHover.hovered
                            delay: 0
                            text: qsTr("Aligned numbers saved")
                        }
                    }
                }
            }
        }
    }
}
