import QtQuick
import QtQuick.Layouts
import Numerology

// Tab 1: the Lo Shu grid of the date of birth with its arrows, planes and number readings.
TabBody {
    id: screen

    readonly property NumStore store: App.store
    readonly property var grid: Engine.loshuGrid(store.dobIso)
    readonly property var planes: grid.readings.horizontal
                                  .concat(grid.readings.vertical)
                                  .concat(grid.readings.diagonal)

    objectName: "loshuScreen"

    SectionCard {
        title: qsTr("Lo Shu grid")
        icon: "grid_on"
        spacing: 14

        LoshuGridView {
            objectName: "loshuGrid"
            width: parent.width
            counts: screen.grid.counts
        }
        // One centred row while the pills fit, rows of them when they do not.
        Flow {
            id: pills

            readonly property real oneRow: driverPill.implicitWidth + conductorPill.implicitWidth
                                           + (destinyPill.visible ? destinyPill.implicitWidth + spacing : 0) + spacing

            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, oneRow)
            spacing: 8

            Pill {
                id: driverPill

                objectName: "driverPill"
                width: Math.min(implicitWidth, pills.width)
                text: qsTr("Driver") + " · " + Engine.driver(screen.store.dobIso)
                tint: HudTheme.accent
            }
            Pill {
                id: conductorPill

                objectName: "conductorPill"
                width: Math.min(implicitWidth, pills.width)
                text: qsTr("Conductor") + " · " + Engine.conductor(screen.store.dobIso)
                tint: HudTheme.secondary
            }
            Pill {
                id: destinyPill

                width: Math.min(implicitWidth, pills.width)
                objectName: "destinyPill"
                visible: screen.grid.destiny !== null && screen.grid.destiny !== undefined
                text: qsTr("Destiny") + " · " + screen.grid.destiny
                tint: HudTheme.gold
            }
        }
        HudText {
            objectName: "missingText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: screen.grid.missing.length > 0
                  ? qsTr("Missing numbers") + ": " + screen.grid.missing.join(", ")
                  : qsTr("Every number 1-9 is present — a rare, complete grid.")
            color: HudTheme.muted
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
    SectionCard {
        objectName: "arrowsCard"
        visible: screen.grid.readings.arrows.length > 0
        title: qsTr("Arrows (lines of strength & lesson)")
        icon: "north_east"

        Repeater {
            model: screen.grid.readings.arrows

            ListRow {
                required property var modelData

                title: qsTr(modelData.name)
                subtitle: (modelData.present ? qsTr("Strength") : qsTr("Lesson")) + ": " + qsTr(modelData.desc)
                leading: Component {
                    Icon {
                        name: modelData.present ? "check_circle" : "radio_button_unchecked"
                        color: modelData.present ? HudTheme.good : HudTheme.mixed
                    }
                }
            }
        }
    }
    SectionCard {
        title: qsTr("Planes")
        icon: "view_column"

        Repeater {
            model: screen.planes

            ListRow {
                required property var modelData

                title: qsTr(modelData.name)
                subtitle: qsTr(modelData.reading)
                subtitle2: modelData.remedy !== null ? qsTr("Remedy") + ": " + qsTr(modelData.remedy) : ""
                leading: Component {
                    Icon {
                        name: modelData.complete ? "check_circle" : "remove_circle_outline"
                        color: modelData.complete ? HudTheme.good : HudTheme.mixed
                    }
                }
            }
        }
    }
    SectionCard {
        title: qsTr("Number by number")
        icon: "format_list_numbered"

        Repeater {
            model: screen.grid.readings.numbers

            ExpandableRow {
                required property var modelData

                objectName: "numberRow" + modelData.n
                title: qsTr(modelData.governs)
                subtitle: modelData.count > 0 ? qsTr("Appears") + " " + modelData.count + "×" : qsTr("Missing")
                leading: Component {
                    NumberBadge {
                        size: 38
                        number: modelData.n
                        color: modelData.count > 0 ? HudTheme.accent : HudTheme.mixed
                    }
                }

                HudText {
                    width: parent.width
                    text: qsTr(modelData.reading)
                    color: HudTheme.text
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
