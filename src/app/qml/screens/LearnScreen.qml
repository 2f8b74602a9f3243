import QtQuick
import QtQuick.Layouts
import Numerology

// Tab 6: the system explained on the person's own numbers.
TabBody {
    id: screen

    readonly property NumStore store: App.store
    readonly property int moolank: Engine.baseDigit(Engine.driver(store.dobIso))
    readonly property int bhagyank: Engine.conductor(store.dobIso)
    readonly property var letters: Engine.chaldeanLetters()
    readonly property var planets: Engine.nameLetterPlanets(store.name)

    objectName: "learnScreen"

    component Circle: Rectangle {
        property int n
        property bool hot: false
        property real size: 30

        implicitWidth: size
        implicitHeight: size
        radius: size / 2
        color: hot ? HudTheme.accent : HudTheme.alpha(HudTheme.accent, 0.18)
        border.color: HudTheme.alpha(HudTheme.accent, 0.7)

        HudText {
            anchors.centerIn: parent
            text: parent.n
            color: parent.hot ? "white" : HudTheme.text
            font.pixelSize: 13
            font.weight: Font.ExtraBold
        }
    }

    SectionCard {
        objectName: "planetsCard"
        title: qsTr("Numbers & their ruling planets")
        icon: "wb_sunny"

        HudText {
            width: parent.width
            text: qsTr("In Indian numerology (Ank-Jyotish) each number from 1 to 9 is ruled by a planet, which gives its day, colour, gem and mantra. Tap a number for more.")
            color: HudTheme.muted
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
        Repeater {
            model: 9

            ExpandableRow {
                id: planetRow

                required property int index
                readonly property int n: index + 1
                readonly property var vedicRow: Engine.vedic(n)
                readonly property var meaningRow: Engine.meaning(n)
                readonly property bool isMoolank: n === screen.moolank
                readonly property bool isBhagyank: n === screen.bhagyank

                objectName: "planetRow" + n
                title: qsTr(vedicRow.planet)
                subtitle: [qsTr(meaningRow.day), qsTr(meaningRow.color), qsTr(vedicRow.gem)].join(" · ")
                leading: Component {
                    Circle {
                        objectName: "circle"
                        n: planetRow.n
                        hot: planetRow.isMoolank || planetRow.isBhagyank
                    }
                }
                titleExtra: Component {
                    // One line when both chips fit beside the chevron, one chip a line when not.
                    Flow {
                        readonly property real oneLine: (moolankChip.visible ? moolankChip.implicitWidth : 0)
                                                        + (bhagyankChip.visible ? bhagyankChip.implicitWidth : 0)
                                                        + (moolankChip.visible && bhagyankChip.visible ? spacing : 0)

                        width: Math.min(oneLine, planetRow.titleWidth)
                        spacing: 4

                        Pill { id: moolankChip; objectName: "moolankChip"; visible: planetRow.isMoolank; text: qsTr("Your Moolank"); outlined: true; fontSize: 11 }
                        Pill { id: bhagyankChip; objectName: "bhagyankChip"; visible: planetRow.isBhagyank; text: qsTr("Your Bhagyank"); tint: HudTheme.secondary; outlined: true; fontSize: 11 }
                    }
                }

                KV { label: qsTr("Metal"); value: planetRow.vedicRow.metal }
                KV { label: qsTr("Deity"); value: qsTr(planetRow.vedicRow.deity) }
                KV { label: qsTr("Mantra"); value: planetRow.vedicRow.mantra }
                KV { label: qsTr("Friendly numbers"); value: planetRow.vedicRow.friendly }
                KV { label: qsTr("Avoid"); value: planetRow.vedicRow.avoid }
            }
        }
        HudText {
            width: parent.width
            text: qsTr("Western books give 4 to Uranus and 7 to Neptune; Indian practice uses Rahu and Ketu.")
            color: HudTheme.muted
            font.pixelSize: 12
            font.italic: true
            wrapMode: Text.Wrap
        }
    }
    SectionCard {
        title: qsTr("Letters, numbers & planets (Chaldean)")
        icon: "abc"
        spacing: 10

        Repeater {
            model: 9

            RowLayout {
                id: letterLine

                required property int index
                readonly property int n: index + 1
                readonly property var chars: screen.letters[n]

                width: parent.width
                spacing: 10

                Circle { n: letterLine.n }
                HudText {
                    Layout.preferredWidth: 90
                    text: qsTr(Engine.numberPlanet(letterLine.n))
                    color: HudTheme.text
                    font.pixelSize: 13
                    font.bold: true
                    wrapMode: Text.Wrap
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    visible: letterLine.chars.length > 0

                    Repeater {
                        model: letterLine.chars

                        Pill {
                            required property string modelData

                            text: modelData
                            outlined: true
                        }
                    }
                }
                HudText {
                    Layout.fillWidth: true
                    visible: letterLine.chars.length === 0
                    text: qsTr("No letter: 9 is held sacred")
                    color: HudTheme.secondary
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
        }
    }
    SectionCard {
        objectName: "nameCard"
        title: qsTr("Your name, letter by letter")
        icon: "spellcheck"
        spacing: 12

        HudText {
            objectName: "noNameText"
            visible: screen.planets.words.length === 0
            width: parent.width
            text: qsTr("Enter a name at the top to see its letters, numbers and planets.")
            color: HudTheme.muted
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        Repeater {
            model: screen.planets.words

            Column {
                id: word

                required property var modelData

                width: parent.width
                spacing: 6

                Flow {
                    width: parent.width
                    spacing: 6

                    Repeater {
                        model: word.modelData.letters

                        Rectangle {
                            required property var modelData

                            width: 44
                            height: 52
                            radius: 10
                            color: HudTheme.raised

                            Column {
                                anchors.centerIn: parent

                                HudText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: modelData.letter
                                    color: HudTheme.text
                                    font.pixelSize: 18
                                    font.weight: Font.ExtraBold
                                }
                                HudText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: modelData.n
                                    color: HudTheme.accent
                                    font.pixelSize: 11
                                    font.bold: true
                                }
                            }
                        }
                    }
                }
                HudText {
                    width: parent.width
                    text: word.modelData.word + " = " + word.modelData.total + " → " + word.modelData.root
                          + " (" + qsTr(Engine.numberPlanet(word.modelData.root)) + ")"
                    color: HudTheme.text
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    wrapMode: Text.Wrap
                }
            }
        }
        KV {
            objectName: "wholeName"
            visible: screen.planets.words.length > 0
            label: qsTr("Whole name")
            value: screen.planets.total + " → " + screen.planets.root + " ("
                   + (screen.planets.planet ? qsTr(screen.planets.planet) : "") + ")"
            strong: true
        }
        HudText {
            visible: screen.planets.words.length > 0
            text: qsTr("Planets among the letters")
            color: HudTheme.muted
            font.pixelSize: 12
        }
        Flow {
            visible: screen.planets.words.length > 0
            width: parent.width
            spacing: 6

            Repeater {
                model: screen.planets.mix

                Pill {
                    required property var modelData

                    text: qsTr(modelData.planet) + " × " + modelData.count
                    outlined: true
                }
            }
        }
    }
    SectionCard {
        title: qsTr("The Lo Shu layout")
        icon: "grid_on"
        spacing: 12

        Grid {
            id: square

            // Every cell as tall as the tallest, so a direction that wraps keeps the square even.
            readonly property real cellHeight: {
                let tallest = 70
                for (let i = 0; i < cells.count; ++i) {
                    const cell = cells.itemAt(i)
                    if (cell)
                        tallest = Math.max(tallest, cell.contentHeight + 12)
                }
                return tallest
            }

            objectName: "loshuSquare"
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 3
            spacing: 6

            Repeater {
                id: cells

                model: [4, 9, 2, 3, 5, 7, 8, 1, 6]

                Rectangle {
                    required property int modelData
                    readonly property real contentHeight: cellColumn.implicitHeight

                    width: Math.max(84, Math.min(120, (square.parent.width - 12) / 3))
                    height: square.cellHeight
                    radius: 12
                    color: HudTheme.alpha(HudTheme.accent, 0.08)
                    border.color: HudTheme.alpha(HudTheme.accent, 0.6)

                    Column {
                        id: cellColumn

                        anchors.centerIn: parent
                        width: parent.width - 8

                        HudText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData
                            color: HudTheme.text
                            font.pixelSize: 24
                            font.weight: Font.ExtraBold
                        }
                        HudText {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            objectName: "direction"
                            text: qsTr(Engine.direction(modelData))
                            color: HudTheme.muted
                            font.pixelSize: 10
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
        HudText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Every row, column and diagonal adds up to 15. Leave out zeros; for a birth day of 10, 20 or 30 write the tens digit once more; add the Bhagyank once.")
            color: HudTheme.muted
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
    Rectangle {
        width: parent.width
        implicitHeight: course.implicitHeight + 24
        radius: HudTheme.radiusCard
        color: HudTheme.alpha(HudTheme.accent, 0.08)

        // The button goes under the text when beside it the text would be squeezed.
        GridLayout {
            id: course

            readonly property bool stacked: width - 44 - coursesButton.implicitWidth < 200

            anchors.fill: parent
            anchors.margins: 12
            columnSpacing: 10
            rowSpacing: 8

            Icon {
                Layout.row: 0
                Layout.column: 0
                Layout.alignment: course.stacked ? Qt.AlignTop : Qt.AlignVCenter
                name: "school"
                color: HudTheme.accent
            }
            HudText {
                objectName: "courseText"
                Layout.row: 0
                Layout.column: 1
                Layout.fillWidth: true
                text: qsTr("Learn all of this step by step, with worked examples and a certificate, in our Numerology course.")
                color: HudTheme.text
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            HudButton {
                id: coursesButton

                objectName: "coursesButton"
                Layout.row: course.stacked ? 1 : 0
                Layout.column: course.stacked ? 1 : 2
                Layout.maximumWidth: course.width - 34
                outlined: true
                text: qsTr("See courses")
                onClicked: Qt.openUrlExternally(App.courseUrl)
            }
        }
    }
}
