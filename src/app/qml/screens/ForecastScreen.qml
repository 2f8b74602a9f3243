import QtQuick
import QtQuick.Layouts
import Numerology

// Tab 4: the personal year of the chosen year, today's month and day, the twelve months,
// and the four pinnacles and challenges.
TabBody {
    id: screen

    readonly property NumStore store: App.store
    readonly property var forecast: Engine.monthForecast(store.dobIso, store.forecastYear)
    readonly property var stages: Engine.pinnaclesChallenges(store.dobIso).stages

    objectName: "forecastScreen"

    SectionCard {
        title: qsTr("Current cycle")
        icon: "event"
        spacing: 12

        // Three equal columns, tops aligned, so a caption that wraps never pushes its disc out of line.
        Row {
            objectName: "cycleBadges"
            width: parent.width

            Repeater {
                model: [
                    { key: "personalYearBadge", number: screen.forecast.personalYear, label: QT_TR_NOOP("Personal year"), color: HudTheme.accent },
                    { key: "monthBadge", number: screen.forecast.curMonth, label: QT_TR_NOOP("This month"), color: HudTheme.secondary },
                    { key: "dayBadge", number: screen.forecast.curDay, label: QT_TR_NOOP("Today"), color: HudTheme.gold }
                ]

                Column {
                    required property var modelData

                    width: parent.width / 3
                    spacing: 6

                    NumberBadge {
                        objectName: parent.modelData.key
                        anchors.horizontalCenter: parent.horizontalCenter
                        number: parent.modelData.number
                        color: parent.modelData.color
                    }
                    HudText {
                        objectName: "badgeLabel"
                        width: parent.width - 8
                        anchors.horizontalCenter: parent.horizontalCenter
                        horizontalAlignment: Text.AlignHCenter
                        text: qsTr(parent.modelData.label)
                        color: HudTheme.muted
                        font.pixelSize: 11
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
        HudText {
            objectName: "yearTheme"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr(Engine.yearTheme(screen.forecast.personalYear))
            color: HudTheme.text
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        HudText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("This month") + ": " + qsTr(screen.forecast.curMonthNote)
            color: HudTheme.muted
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
    SectionCard {
        objectName: "monthsCard"
        title: qsTr("Month-by-month")
        icon: "calendar_month"
        trailing: Component {
            Row {
                spacing: 2

                IconButton {
                    objectName: "previousYear"
                    iconName: "chevron_left"
                    tip: qsTr("Previous year")
                    implicitWidth: 32
                    implicitHeight: 32
                    onClicked: screen.store.setForecastYear(screen.store.forecastYear - 1)
                }
                HudText {
                    objectName: "forecastYear"
                    anchors.verticalCenter: parent.verticalCenter
                    text: screen.store.forecastYear
                    color: HudTheme.text
                    font.pixelSize: 14
                    font.bold: true
                }
                IconButton {
                    objectName: "nextYear"
                    iconName: "chevron_right"
                    tip: qsTr("Next year")
                    implicitWidth: 32
                    implicitHeight: 32
                    onClicked: screen.store.setForecastYear(screen.store.forecastYear + 1)
                }
            }
        }

        Repeater {
            model: screen.forecast.rows

            ListRow {
                id: monthRow

                required property var modelData

                objectName: "month_" + modelData.month
                title: qsTr(modelData.month)
                subtitle: qsTr(modelData.note)
                leading: Component {
                    NumberBadge {
                        size: 34
                        number: monthRow.modelData.num
                        color: HudTheme.lightAccent
                    }
                }
            }
        }
    }
    SectionCard {
        title: qsTr("Pinnacles & challenges")
        icon: "timeline"
        spacing: 14

        Repeater {
            model: screen.stages

            Column {
                id: stage

                required property var modelData

                objectName: "stage" + modelData.stage
                width: parent.width
                spacing: 6

                RowLayout {
                    width: parent.width

                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: ageText.implicitWidth + 16
                        implicitHeight: ageText.implicitHeight + 6
                        radius: height / 2
                        color: HudTheme.alpha(HudTheme.accent, 0.12)

                        HudText {
                            id: ageText

                            objectName: "ageTag"
                            anchors.centerIn: parent
                            text: qsTr("Age") + " " + stage.modelData.age
                            color: HudTheme.accent
                            font.pixelSize: 12
                            font.bold: true
                        }
                    }
                    HudText {
                        objectName: "stageNumbers"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        text: qsTr("Pinnacle") + " " + stage.modelData.pinnacle + " · "
                              + qsTr("Challenge") + " " + stage.modelData.challenge
                        color: HudTheme.muted
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
                RowLayout {
                    width: parent.width
                    spacing: 6

                    Icon { name: "trending_up"; size: 18; color: HudTheme.good; Layout.alignment: Qt.AlignTop }
                    HudText {
                        Layout.fillWidth: true
                        text: qsTr(stage.modelData.pinnacleTheme)
                        color: HudTheme.text
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
                RowLayout {
                    width: parent.width
                    spacing: 6

                    Icon { name: "flag"; size: 18; color: HudTheme.mixed; Layout.alignment: Qt.AlignTop }
                    HudText {
                        Layout.fillWidth: true
                        text: qsTr(stage.modelData.challengeTheme)
                        color: HudTheme.muted
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
