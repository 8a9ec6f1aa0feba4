<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name></name>
    <message>
        <source>Ranking %1.1u-%-2.1u</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppStackItem</name>
    <message>
        <source>FASTBAR</source>
        <translation>FASTBAR</translation>
    </message>
    <message>
        <source>Timekeeping</source>
        <translation>Chronométrage</translation>
    </message>
    <message>
        <source>Please select English</source>
        <translation>Veuillez sélectionner l&apos;anglais</translation>
    </message>
</context>
<context>
    <name>Athletes</name>
    <message>
        <source>Athletes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutomaticsClassificationMenu</name>
    <message>
        <source>Classement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Best Heats for Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tie Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1st, 2nd, 2nd, 4th...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same Rank Contiguous</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1st, 2nd, 2nd, 3rd...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Different Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1st, 2nd, 3rd, 4th...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tie Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bib Number Descending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ties sorted by higher bib first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bib Number Ascending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ties sorted by lower bib first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrival Order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ties follow actual finish order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Higher Precision</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ties resolved using full decimal data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Finish Rank</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutomaticsFinishMenu</name>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>After Last Arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Confirm Time [s]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutomaticsHeatsMenu</name>
    <message>
        <source>Heats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heat Selection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutomaticsIntermediateMenu</name>
    <message>
        <source>Intermediate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Assignment Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Time [s]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Time of day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Intermediates at Finish</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutomaticsMenu</name>
    <message>
        <source>Automatics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Race</source>
        <translation type="unfinished">Course</translation>
    </message>
    <message>
        <source>Heats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intermediate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reference Times</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutomaticsRaceMenu</name>
    <message>
        <source>Race</source>
        <translation type="unfinished">Course</translation>
    </message>
    <message>
        <source>Auto Confirm time [s]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always in edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print time immediately</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bibs mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maintain bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Increase bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decrease bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New event after change</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run time Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Display Mode Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HH:MM:SS.DCMd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SSSS.DCMd</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tovanti Filter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutomaticsReferenceTime</name>
    <message>
        <source>Reference Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time window [s]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled for Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First Time is Reference Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Put in Memo if out acceptance window</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AutomaticsStartMenu</name>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Confirm Time [s]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print Time of day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Block time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BibDetails</name>
    <message>
        <source>The athlete must be started!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The athlete must have arrived!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap %1 not present. Continue anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Acceptance window [sec.]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid seconds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create reference times!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BibDetailsForm.ui</name>
    <message>
        <source>Bib Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>QLF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REF.TIME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RUNNING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change bib number %1 to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time of Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Net Time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CalibrationItem</name>
    <message>
        <source>Wait for </source>
        <translation>Attendre </translation>
    </message>
</context>
<context>
    <name>ChannelsMenu</name>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConnectionsMenu</name>
    <message>
        <source>Connections</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CustomKeyboard</name>
    <message>
        <source>ESC</source>
        <comment>ESCAPE</comment>
        <translation>ESC</translation>
    </message>
    <message>
        <source>DEL</source>
        <comment>DELETE</comment>
        <translation>SUP</translation>
    </message>
</context>
<context>
    <name>CyclicDisplayboard</name>
    <message>
        <source>P</source>
        <comment>Penalty</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R   L%3.1u</source>
        <comment>Rank, Lane</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R   N%3.1u</source>
        <comment>Rank, Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R   L--- </source>
        <comment>Rank, Lane</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R   N--- </source>
        <comment>Rank, Number</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DevicesMenu</name>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DropDownMenu</name>
    <message>
        <source>Exit Race</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timekeeping</source>
        <translation type="unfinished">Chronométrage</translation>
    </message>
    <message>
        <source>Classement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No more heats can be added</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DropDownMenuForm.ui</name>
    <message>
        <source>Heat</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Edit</name>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter BIB (empty also allowed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid BIB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter HEAT (empty also allowed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid HEAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Net Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F</source>
        <comment>Forerunner</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AN</source>
        <comment>ANNULLED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MEM</source>
        <comment>MEMO</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF</source>
        <comment>DID NOT FINISHED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <comment>DID NOT STARTED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSQ</source>
        <comment>DISQUALIFIED</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditForm.ui</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>SOURCE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BIB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FASTBAR</source>
        <translation type="unfinished">FASTBAR</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set as
&quot;?&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New
Event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New
Net Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View
Memo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View
&quot;?&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View
Annulled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter
Heat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOURCE</source>
        <comment>Reduced</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BIB</source>
        <comment>Reduced</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <comment>All bibs</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Src</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time of Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ht</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No event found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditTime</name>
    <message>
        <source>Source &amp; Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid bib number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATTENTION: N.%1 %2 already present in memory. Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If the event is DNF should be C1- STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>If the event is DNS should be C0- START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONFIRM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>DISCARD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation type="unfinished">SÉLECTIONNER</translation>
    </message>
    <message>
        <source>C0 - Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C1 - Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 - Lap %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annulled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditTimeForm.ui</name>
    <message>
        <source>Edit Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>DISCARD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation type="unfinished">SÉLECTIONNER</translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STATUS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Heat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ORIGIN - SOURCE - ACTION</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>EditingSettingsMenu</name>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>CREATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Precision &amp; Rounding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Athletes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Boards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Excel</name>
    <message>
        <source>Is header present?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirstSelection</name>
    <message>
        <source>CONTINUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NEW</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load Race</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Race</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FunctionDisplayboard</name>
    <message>
        <source>Forerunner</source>
        <translation type="unfinished">Ouvreur</translation>
    </message>
</context>
<context>
    <name>Groups</name>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImportExport</name>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InfoPage</name>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid entry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max is %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter IP ADDRESS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid IP ADDRESS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Format must be &lt;0..255&gt;.&lt;0..255&gt;.&lt;0.255&gt;.&lt;0..255&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LockedMemory</name>
    <message>
        <source>ATTENTION: N.%1 %2 already present in memory. Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handle all locked events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete the locked event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all locked events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LockedMemoryForm.ui</name>
    <message>
        <source>LCK Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>HANDLE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HND ALL</source>
        <comment>HANDLE ALL</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FASTBAR</source>
        <translation type="unfinished">FASTBAR</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOURCE</source>
        <comment>Reduced</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Src</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time of Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No event found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Memo</name>
    <message>
        <source>Delete all memo events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
</context>
<context>
    <name>MemoForm.ui</name>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>SOURCE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COPY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FASTBAR</source>
        <translation type="unfinished">FASTBAR</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MEMO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOURCE</source>
        <comment>Reduced</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Src</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time of Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No event found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuItem</name>
    <message>
        <source>BACK</source>
        <translation>RETOUR</translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation>SÉLECTIONNER</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MultiSelectionMenu</name>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>UNSELECT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation type="unfinished">SÉLECTIONNER</translation>
    </message>
</context>
<context>
    <name>Multiport</name>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intermediate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Intermediate Generic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MyOrvixAboutMenu</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>SERIAL NUMBER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HOST NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VERSION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VERSION DATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BUILD INFO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OS BUILD DATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TU VERSION</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MyOrvixLanguageAndRegionMenu</name>
    <message>
        <source>Language &amp; Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Format</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DD/MM/YYYY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MM/DD/YYYY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DD.MM.YYYY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DD-MM-YYYY</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MyOrvixMenu</name>
    <message>
        <source>My Orvix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language &amp; Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MyOrvixNotificationsMenu</name>
    <message>
        <source>Notifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Event Beep</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MyOrvixScreenMenu</name>
    <message>
        <source>Screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Touchscreen Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Never</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>10 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>30 Minutes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Touch Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MyOrvixSystemStatusMenu</name>
    <message>
        <source>System Status</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewRunMenu</name>
    <message>
        <source>Select Start List Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bibo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OStopwatchRow</name>
    <message>
        <source>GR</source>
        <comment>2 letters Group</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RK</source>
        <comment>2 letters Rank</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RUNNING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REF.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>REFERENCE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F</source>
        <comment>Forerunner</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OStopwatchStartStop</name>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F</source>
        <comment>Forerunner</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OnlineRanking</name>
    <message>
        <source>Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Penalty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSQ</source>
        <comment>DISQUALIFIED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEL</source>
        <comment>DELETED</comment>
        <translation type="unfinished">SUP</translation>
    </message>
    <message>
        <source>DNF</source>
        <comment>DID NOT FINISHED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <comment>DID NOT STARTED</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OnlineRankingForm.ui</name>
    <message>
        <source>Penalty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OnlineStartingListForm.ui</name>
    <message>
        <source>Bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PendingPage</name>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>Not available yet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Presets</name>
    <message>
        <source>SELECT</source>
        <translation type="unfinished">SÉLECTIONNER</translation>
    </message>
    <message>
        <source>CREATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>EXPORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IMPORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EDIT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Race Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Preset</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PresetsForm.ui</name>
    <message>
        <source>Presets</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrgOBackup</name>
    <message>
        <source>Source</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to export excel file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export excel file done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid BIB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter BIB (empty also allowed)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter BIB to search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOCK %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FASTBAR</source>
        <translation type="unfinished">FASTBAR</translation>
    </message>
    <message>
        <source>SOURCE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BIB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RESTORE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANNUL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONFIRM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MEMO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AN</source>
        <comment>ANNULLED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ME</source>
        <comment>MEMO</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF</source>
        <comment>DID NOT FINISHED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <comment>DID NOT STARTED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSQ</source>
        <comment>DISQUALIFIED</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrgOBackupForm.ui</name>
    <message>
        <source>FASTBAR</source>
        <translation type="unfinished">FASTBAR</translation>
    </message>
    <message>
        <source>Edit Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search
Bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Always
In Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View
Annulled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend
Events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export
Excel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C0 LCK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C1 LCK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C3 LCK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C4 LCK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCK All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCK
Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOURCE</source>
        <comment>Reduced</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BIB</source>
        <comment>Reduced</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <comment>All bibs</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bib</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Src</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time of Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No event found</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrgOStopwatch</name>
    <message>
        <source>DNF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QLF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOCK %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FASTBAR</source>
        <translation type="unfinished">FASTBAR</translation>
    </message>
    <message>
        <source>MEMO</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EDIT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DETAILS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANNUL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONFIRM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK-GREEN TO RECOVER LAST START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK-RED TO RECOVER LAST STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RECOV. START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RECOV. STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK-GREEN TO DELETE LAST START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK-RED TO DELETE LAST STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DELETE START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DELETE STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forerunner</source>
        <translation type="unfinished">Ouvreur</translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrgOStopwatchForm.ui</name>
    <message>
        <source>F</source>
        <comment>Forerunner</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FASTBAR</source>
        <translation type="unfinished">FASTBAR</translation>
    </message>
    <message>
        <source>F.Runner</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rankings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bibo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C0 LCK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C1 LCK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C3 LCK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C4 LCK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCK All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LCK
Memory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resend
Events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>INPUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HEAT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto</source>
        <comment>Automatic</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The race is empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FINISH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DISP.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrinterMenu</name>
    <message>
        <source>Printer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrintoutForm.ui</name>
    <message>
        <source>Printouts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrintoutsMenu</name>
    <message>
        <source>Printouts</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProgramSelectionForm.ui</name>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ProtocolAndDataMenu</name>
    <message>
        <source>Protocol &amp; Data</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RaceList</name>
    <message>
        <source>Delete All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete selected race?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all races</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RaceListForm.ui</name>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LOAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FASTBAR</source>
        <translation type="unfinished">FASTBAR</translation>
    </message>
    <message>
        <source>Program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last Change</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RaceLoader</name>
    <message>
        <source>The program screen could not be opened</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RaceSettingsPage</name>
    <message>
        <source>At the event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>At the finish</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Rankings</name>
    <message>
        <source>Rankings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RawEventsBox</name>
    <message>
        <source>All kinds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RoundingAndPrecisionMenu</name>
    <message>
        <source>Precision &amp; Rounding</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SavePreset</name>
    <message>
        <source>Save Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>SAVE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid preset name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File already exists. Overwrite</source>
        <translation type="unfinished">Le fichier existe déjà. Écraser</translation>
    </message>
    <message>
        <source>Failed to export configuration file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter Preset Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PRESET NAME</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SelectionMenu</name>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation type="unfinished">SÉLECTIONNER</translation>
    </message>
</context>
<context>
    <name>Sema</name>
    <message>
        <source>Alpine ski</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nordic ski</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nordic ski 15&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shakedown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personal 3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up hill no Countdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up hill Countdown</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SerialPathFinder</name>
    <message>
        <source>Start list run %1 cleared!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start lists cleared!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial communication Time Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UPLOAD COMPETITOR LIST ERROR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START COMPETITOR LIST UPLOAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END COMPETITOR LIST UPLOAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ATHLETES RECEIVED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UPLOAD GROUP ERROR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial reception Time Out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START GROUP UPLOAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END GROUP UPLOAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group not valid!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group structure error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data not valid!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group structure error </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>data not valid      !</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UPLOAD START LIST ERROR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START AUTOSTART LIST UPLOAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START LIST UPLOAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END AUTOSTART LIST UPLOAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END START LIST UPLOAD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run number not valid!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error received data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>UPLOAD RACE Nr.%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsDisplayBoards</name>
    <message>
        <source>Display Boards</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsMenu</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronization</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Precision &amp; Rounding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Athletes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Lists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classement</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printouts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Protocol &amp; Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connections</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Channels</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display Boards</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Orvix</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>CONFIRM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation type="unfinished">SÉLECTIONNER</translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Shortcuts</name>
    <message>
        <source>Scroll Paper Up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Scroll Paper Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exit Race</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timekeeping</source>
        <translation type="unfinished">Chronométrage</translation>
    </message>
    <message>
        <source>Ranking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>and</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul Last Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul Last Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recovery Last Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recovery Last Stop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DropDown Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopwatch</source>
        <translation type="unfinished">Chronomètre</translation>
    </message>
</context>
<context>
    <name>ShortcutsForm.ui</name>
    <message>
        <source>Shortcuts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
</context>
<context>
    <name>StandInPage</name>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>Not available yet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartingList</name>
    <message>
        <source>Start Lists</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartingListConfigure</name>
    <message>
        <source>Bibo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StartingListsMenu</name>
    <message>
        <source>Start Lists</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SynchronizationMenu</name>
    <message>
        <source>Synchronization</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestTouch</name>
    <message>
        <source>Touchscreen Test</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserPresetMenu</name>
    <message>
        <source>User Preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BACK</source>
        <translation type="unfinished">RETOUR</translation>
    </message>
    <message>
        <source>EXPORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IMPORT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DELETE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EDIT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation type="unfinished">SÉLECTIONNER</translation>
    </message>
    <message>
        <source>CREATE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error file not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This preset is not for this program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to import this preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No user preset yet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::Dal_QxORM</name>
    <message>
        <source>DB pool already open</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::Application</name>
    <message>
        <source>Line  Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line  Lap  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line  Stop </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line  Aux  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key   Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key   Lap  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key   Stop </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Key   Aux  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto  Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyb. Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyb. Lap  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyb. Stop </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio %1 in low battery</source>
        <translation>Radio %1 batterie faible</translation>
    </message>
    <message>
        <source>!!!ATTENTION Radio %1 INTERRUPTED!!</source>
        <translation>!!!ATTENTION Radio %1 INTERROMPUE!!</translation>
    </message>
    <message>
        <source>File already exists. Overwrite</source>
        <translation>Le fichier existe déjà. Écraser</translation>
    </message>
    <message>
        <source>Failed to remove the file</source>
        <translation type="vanished">Impossible de supprimer le fichier</translation>
    </message>
    <message>
        <source>DONE!</source>
        <translation>TERMINÉ !</translation>
    </message>
    <message>
        <source>Failed to save the file</source>
        <translation>Impossible d&apos;enregistrer le fichier</translation>
    </message>
    <message>
        <source>Stopwatch</source>
        <translation type="unfinished">Chronomètre</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation type="unfinished">Secours</translation>
    </message>
    <message>
        <source>Parallel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::AvailableDisplayboards</name>
    <message>
        <source>Time %c Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank Num</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>123 4567</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank Num Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%3d 4567 %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Athlete Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time + Split + Lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12 %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Time %c Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>123 %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Elim.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P</source>
        <comment>Penalty</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R Rank N Num</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RRank NNum Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Static Split Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Static LAP Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank Num Name TimeG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphic Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Split Lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Average Speed &amp; Lap Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%c &amp; %c &amp; Gap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%c Track|%c Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track N. %c|Track N. %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gap + Running + Gap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name TimeG %c Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Name Time R&amp;B</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap %c&amp;%c track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L Lap N Num</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Graphic Gap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Radio Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Time Penalty G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Time Point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Time G Penalty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lane%2.1u RRank Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R%2.1u LLane Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LLane RRank Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L%2.1u RRank Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L%1.1u-%-2.1u Rank Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R%1.1u-%-2.1u Lane Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time &amp; Rol 2 Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time &amp; Rol 3Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time &amp; Rol 3 Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from 1st (2 Pos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from 3th (2 Pos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from 5th (2 Pos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from 1st (3 Pos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from 4th (3 Pos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from 1st (1 Pos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from 2nd (1 Pos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from 3th (1 Pos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time + prev + next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous in rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next in rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank Num Time Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank Num Name Gap Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank Num Gap Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dynamic Lap Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rider/Horse Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horse Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Best time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Rank Pen Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time + Time To Beat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time + Next To Beat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Split and Lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name Best time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank Num Time Name BIG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next To Beat BIG</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Rider/Horse </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Penalty G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time + Last Arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Time + Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name Time G %c&amp;%c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name %s &amp; %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time G %c &amp; %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank Num Name TimeG2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time G2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Running time %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank Num Time %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TAB Ares</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TAB Ares2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Name Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 Num Time Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 Num Time Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 Num Time Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Penalty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TAB OSM6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap counter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%c &amp; %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAP %c &amp; %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Time (Narrow)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nRank Num Time Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from n (1 Pos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nRank Num Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last n Arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track Name %c|Track Name %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track Name %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Time (Narrow) + Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pen Num Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num TimeG %c Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from n</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R</source>
        <comment>Rank</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L</source>
        <comment>Lap</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N</source>
        <comment>Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R 123 L 45678</source>
        <comment>Ranking &amp; Lane</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R 123 N 45678</source>
        <comment>Ranking &amp; Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L</source>
        <comment>Lane</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R 123 Num/Gap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name (Graphic)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name  (Graphic) </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pts</source>
        <comment>Points</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pen</source>
        <comment>Penalties</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number Time Pen. (Graphic)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number Time(Graphic) Pen.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Pen. (Graphic)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P 123 N 45678</source>
        <comment>Penalty &amp; Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rider Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horse Name            Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Horse Name Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number Rider Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rn</source>
        <comment>Ranking</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%u 123 %s Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R N Time Name + Last Arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Graphic %s Track)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Graphic)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WINNER</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T %s</source>
        <comment>Time</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L%-2u</source>
        <comment>Lap</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name %c &amp; Name %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Winner  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAMETIME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T </source>
        <comment>Time</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S</source>
        <comment>Split</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>G</source>
        <comment>Gap</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAv</source>
        <comment>Average speed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SLap</source>
        <comment>Lap speed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(Graphic Gap)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank Lane Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R%2.1u LLane Time</source>
        <comment>Ranking</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N123 R12 P45.67 %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N123 %s P45.67</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>123 12345 %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter from position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%3u 45678 %s Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from %u (1 Pos)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rolling rank from %u 23456 %s Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>123 12345 %s Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last %1 Arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num Time Name + prev + next</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R 123 %s Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next to beat</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R   L             </source>
        <comment>Ranking &amp; Lane</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R%2.1u L12</source>
        <comment>Ranking &amp; Lane</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R   N--- </source>
        <comment>Ranking &amp; Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R   N             </source>
        <comment>Ranking &amp; Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>---.--%s N.%5u</source>
        <comment>Number</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>---.--%s N.     </source>
        <comment>Number</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%6.2f%s N.%5u</source>
        <comment>Number</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%6.2f%s N.     </source>
        <comment>Number</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>L123 N345</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L   N%3.1u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L   N---</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>L F N%3.1u</source>
        <comment>Finals Lap &amp; Number</comment>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>L F N---</source>
        <comment>Finals Lap &amp; Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L%2.1u N%3.1u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L%2.1u N--- </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L-- N%3.1u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L-- N---</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap 1234</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%3d %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%s    %s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time Lane %u-%u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%s%s</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lane%u  - Lane%u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T %s</source>
        <comment>Tempo</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%c&amp;%c&amp;Gap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number Name %c  Number Name %c</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap %5.5s Track &amp; Lap %5.5s Track</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::BTDevices</name>
    <message>
        <source>Failed to send command</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::Clima</name>
    <message>
        <source>Air temp.</source>
        <comment>Max 10 chars</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snow temp</source>
        <comment>Max 10 chars</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dew point</source>
        <comment>Max 10 chars</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Air speed</source>
        <comment>Max 10 chars</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Direction</source>
        <comment>Max 10 chars</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Humidity</source>
        <comment>Max 10 chars</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pressure</source>
        <comment>Max 10 chars</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*** CLIMATIC DATA ***</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date : </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour : </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::DateTime</name>
    <message>
        <source>Day</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Days</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::EventsListModelEx</name>
    <message>
        <source>with time %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul all start events of this group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul N.%1 %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul previous %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul previous %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul all events of %1 run %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%u exists!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANNUL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONTINUE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter new date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter new run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Other events exist for N.%1. Change run from %2 to %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter new number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul source event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N %u %s &gt;&gt;&gt; STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number already exists, continue anyway</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F</source>
        <comment>Final</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S</source>
        <comment>START</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> T.Corr.  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Points   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Penalty  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATTENTION: STOP already present in memory. Delete STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATTENTION: %1 already present in memory. Delete %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N%1 R%2 is qualified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N%1 R%2 is disqualified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lane %1 exists, substitute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter start time</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::FileSystemProxyModel</name>
    <message>
        <source>Orvix Config. Folder</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::FunctionDisplayboard</name>
    <message>
        <source>%1 123 %2 Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>n 123 %1 Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the position</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&amp;%2&amp;%3 Start list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1&amp;%2&amp;%3 Num Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Elim.</source>
        <comment>Eliminated, short</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eliminated</source>
        <comment>Eliminated</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L</source>
        <comment>Lane</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N</source>
        <comment>Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R</source>
        <comment>Rank</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L</source>
        <comment>Lap</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R-- L--- </source>
        <comment>Rank &amp; Lane</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R-- N--- </source>
        <comment>Rank &amp; Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-1 lap  </source>
        <comment>Laps behind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-%1 laps </source>
        <comment>Laps behind</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R%u %s</source>
        <comment>Ranking</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Winner  </source>
        <comment>Winner</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SAMETIME</source>
        <comment>Same time</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::GPS</name>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::GroupsListModelEx</name>
    <message>
        <source>Group </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group %1 could not be created: bib %2 is in no group</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::HandleEvents</name>
    <message>
        <source>Judge: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not synchronized!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This frequency could be busy. Please find another frequency</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::InputBox</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::InputComboBox</name>
    <message>
        <source>Ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::Modem</name>
    <message>
        <source>MODEM: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DISCONNECTED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERROR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait please....</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CALL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MODEM CONNECTED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CONNECTED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MODEM DISCONNECTED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RECALLED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending %1:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Num:%1 Event:%2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Message sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SMS NOT SENT</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::MsgBox</name>
    <message>
        <source>Are you sure?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::OBackupThread</name>
    <message>
        <source>!!EVENT ALREADY EXIST!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>!!!ATTENTION EVENT ALREADY EXIST!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Attention</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul all events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ANNUL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip all events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SKIP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Declare %1 DNF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Declare %1 DNS</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::OStopwatchThread</name>
    <message>
        <source>This athlete is already running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap number overflow !!!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N.%1 not running!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C1 bib number %1 doesn&apos;t exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C0 bib number %1 doesn&apos;t exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATTENTION: can&apos;t set number to 0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Total Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SR</source>
        <comment>Radio Speed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SA</source>
        <comment>Average Speed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SL</source>
        <comment>Lap Speed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Athlete is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Declare %1 DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Athlete is not started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Athlete is not arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Declare %1 QLF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Declare %1 DSQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Annul event of %1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ATTENTION: competitor n.%1 run %2 is DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please annul STOP before continuing</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::PDFPrinter</name>
    <message>
        <source>DSQ</source>
        <comment>DISQUALIFIED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEL</source>
        <comment>DELETED</comment>
        <translation type="unfinished">SUP</translation>
    </message>
    <message>
        <source>DNF</source>
        <comment>DID NOT FINISHED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <comment>DID NOT STARTED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>POINTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PENALTY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <comment>Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FIRST PHASE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TOTAL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAP%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GAP%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FINISH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>GAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SR</source>
        <comment>Radio Speed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>R</source>
        <comment>Run</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A PDF report is already being written</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ranking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Challenge</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::PendrelDevice</name>
    <message>
        <source>Error sending data to Pendrel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displayboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting for GPS signal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Synchronized</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get wifi enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get Version number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get Serial number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get GPS IsEnabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get GPS Synch Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get GPS Time Zone Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select the display clock before setting its network</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::PrgOStopwatch</name>
    <message>
        <source>Athletes still running!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Athlete is not started</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::Printer</name>
    <message>
        <source>Printer is out of paper</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer has head up</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer temperature error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Printer hardware error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>               %+d dd</source>
        <comment>Days</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hour</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>    SYNCHRONIZED         </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  SYNCHRONIZATION TEST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diff. full minute:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L.Tr</source>
        <comment>Length Trial</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L.Lap</source>
        <comment>Length Lap</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AVERAGE SPEED BASE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L.Start-Stop</source>
        <comment>Length</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L.TrF-Stop</source>
        <comment>Length Final Trial</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L.LapF-Stop</source>
        <comment>Length Final Lap</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nothing definited Base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L.Split</source>
        <comment>Length Split</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RADIO SPEED BASE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L.Start:%um %ucm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L.Lap:%lum %lucm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop:%um %ucm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No defined basis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPEED BASE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed base range</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kilometer/Meter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Meter/Centimeter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show net Times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Net Time Accu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>IAAF Rule</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Round up method&gt;=.%1.1u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Round off method</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Round off Chrono: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Research mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>next start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Research arriv.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto Assign arrivals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last lap Relay</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;LCK&apos; Keys activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Times of Day printout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print intermed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at arrival</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>every event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take previous laps:Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto lines block after every event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Discard half turn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Holdoff time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of events (Lap&gt;&gt;Stop)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set auto max gap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Max gap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START like STOP event</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START Setup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Divided</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unique</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not present</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop chrono after arrival number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Displayboard after first</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print only split time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Auto confirm after STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Print net times</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>at new race</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start Confirm Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap Confirm Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Confirm Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2, single score</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2, two scores</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Consecutive Barrage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Concourse</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Race to point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disqualified included</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table Phase 1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table Phase 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phase 2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finish signal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ph1 finish sig.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ph2 start sig.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visualize penalty on displayboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete after first phase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take point for 2nd phase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take penalty for 2nd phase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Points Ranking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Penalty Ranking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Descending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ascending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equal penalty - equal rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Equal penalty - equal rank (First Phase)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start without countdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point accuracy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thousandths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hundreds</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Units</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take delay after countdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Second phase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First phase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Point 2nd/Time 1st phase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimal time one side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optimal time two sides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ranking based on</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time &amp; penalties at the begin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time &amp; penalties at the end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only penalties at the begin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only penalties at the end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only time at the begin</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only time at the end</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add previous run</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DISPLAYB. CONFIGURATION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visualization pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Virtual Scoreboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADDRESS: %2u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Names printout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nation printout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Runs excluded for</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Total time calculation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Runs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No runs excluded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stavik Ch.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group Id</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KOVPRO CONFIGURATION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SOFTWARE CONFIGURATION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Times of day printout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Net times accuracy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Round up &gt;=.%1.1u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut off approximation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Round off chrono.=Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>HARDWARE CONFIGURATION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SERIAL PORT CONFIG.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer A Serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer B Serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Computer USB Serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server TCP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>On-Line Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off-Line Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tick out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LINES CONFIGURATION</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KEYS </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Line  | Logic </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;START&apos; control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap   |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;LAP&apos; control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop  |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;STOP&apos; control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Aux   |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&apos;AUX&apos; control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> START  |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> MANUAL |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> LAP  0 |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> N.ASS  |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> STOP   |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> LAP%3.1u |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys activity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No lines associated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Config. Lines N/O N/C</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Norm.Closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Norm.Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>END KOVPRO CONFIG.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TD</source>
        <comment>2 LETTERS Time of day</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AN</source>
        <comment>2 LETTERS Annulled</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NS</source>
        <comment>2 LETTERS Not started</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NF</source>
        <comment>2 LETTERS Not finish</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SU</source>
        <comment>2 LETTERS Substitute</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CC</source>
        <comment>2 LETTERS Chrono correction</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ME</source>
        <comment>2 LETTERS Memo</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ML</source>
        <comment>2 LETTERS Memo Lap</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DQ</source>
        <comment>2 LETTERS Disqualified</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CN</source>
        <comment>2 LETTERS Chrono without number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AS</source>
        <comment>2 LETTERS Autostart</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TG</source>
        <comment>2 LETTERS Group start</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FO</source>
        <comment>2 LETTERS Forerunner</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>St</source>
        <comment>2 LETTERS Swimming start</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MG</source>
        <comment>2 LETTERS Missed gate</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MA</source>
        <comment>2 LETTERS Memo Annulled</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M</source>
        <comment>Manual time</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF     </source>
        <comment>8 LETTERS DID NOT FINISH</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS     </source>
        <comment>8 LETTERS DID NOT STARTED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MG</source>
        <comment>2 LETTERS MISSED GATE</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAN</source>
        <comment>3 LETTERS MANUAL</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LG</source>
        <comment>2 LETTERS LAP GENERIC</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAP G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MANUAL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COUNTD</source>
        <comment>Countdown</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MISS G</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPD</source>
        <comment>StartPad</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPLIT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TR</source>
        <comment>Trial</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LAP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>c</source>
        <comment>Cleared</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C</source>
        <comment>Memo Cleared</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>d</source>
        <comment>Disqualified</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>i</source>
        <comment>Manual correction</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>f</source>
        <comment>Forerunner</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*M</source>
        <comment>Manual</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#%-5.1lldR%1lld</source>
        <comment>Run</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Race name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Race date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Category</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RANKING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>              Time </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rnk  Run    Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rnk  Run    Penalty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rnk  Run      Time </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rnk  Num     Run   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>            Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>            Penalty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lap F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rnk  Num      Time </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Base</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Base:START-STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Base:START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Speed Base:STOP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rnk  Num   Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rnk  Num    Points</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rnk  Num    Penalty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Elim. after Ph.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disqualified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Finished</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Num  Run   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Num </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Challenge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSQ</source>
        <comment>DISQUALIFIED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNS</source>
        <comment>DID NOT STARTED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DNF</source>
        <comment>DID NOT FINISHED</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error printing ranking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ranking</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups Structure</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>from %5.1lld to %5.1lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Groups not defined</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starting List</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qualifications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Finals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Semifinals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quarters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Eights</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sixteenths</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not assigned</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#Sta Num. </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gap</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nat </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error printing stating list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RACE STATISTICS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   %sR-</source>
        <comment>R is Run</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   %sR </source>
        <comment>R is Run</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STOP </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Registered</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Classified</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last arrived</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>First place</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   %sR</source>
        <comment>R is Run</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error printing statistics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUTOMATIC START LIST</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sequence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fr  N.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>toN.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>increment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Interval</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pursuit (Gundersen)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No sequence defined !!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error printing events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gr</source>
        <comment>Group</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F %-5.1u </source>
        <comment>Forerunner</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>N %-5.1u </source>
        <comment>Number</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> Run   N.%-3u</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forerunner</source>
        <translation type="unfinished">Ouvreur</translation>
    </message>
    <message>
        <source>Info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C1/STOP </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   SPLT </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   LAP  F </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RSpe</source>
        <comment>RSpe is Radio speed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   Ts%6.6s      </source>
        <comment>Ts is Time speed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LSpe</source>
        <comment>LSpe is lap speed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%sR </source>
        <comment>R is Run</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%sR-</source>
        <comment>R is Run</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   SLR%1 </source>
        <comment>SPLIT RUN</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   SLR%1-</source>
        <comment>SPLIT RUN</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%sT </source>
        <comment>T is Total</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%sT-</source>
        <comment>T is Total</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   SLT%1 </source>
        <comment>SPLIT TOTAL</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>   SLT%1-</source>
        <comment>SPLIT TOTAL</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ASpe</source>
        <comment>ASpe is Average speed</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ISpe</source>
        <comment>ISpe is intermediate speed</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::RankingsListModelEx</name>
    <message>
        <source>Failed to add N.%1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::RawEventsListModel</name>
    <message>
        <source>ALL LINES</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No locked events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handle %1 %2 events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handle Selected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handle All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Handle more than %1 events</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Some events acquired
Delete events?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::ReportPrinter</name>
    <message>
        <source>Race Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ver.</source>
        <comment>Version</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Page</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::RunningRace</name>
    <message>
        <source>New Race</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Race Recalled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>*** FORERUNNER MODE **</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>**** DISABLED !!! ****</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import athletes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import groups</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import reference times</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n row(s) not imported: their ids belong to another race of this file</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::Sema</name>
    <message>
        <source>N%1 %2 TRACK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCART IN </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SCART OUT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADVANCE  </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FALSE START %1 TRACK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>!!FALSE START %1!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DELAY %1   </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ON</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OFF</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repetition time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter start time and repetition time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>START</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TIME </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Repetition time is not valid
The minimum time is %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::Serial</name>
    <message>
        <source>VELTRANO EXTENDED PROTOCOL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>VELTRANO STANDARD PROTOCOL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DONE!</source>
        <translation type="unfinished">TERMINÉ !</translation>
    </message>
    <message>
        <source>TIME OR DATE NOT VALID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DOWNLOAD ALREADY IN PROGRESS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press ESC to quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download times of day in progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download run times in progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download total times in progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download lap times in progress</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download speed in progress</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::StartingListsListModelEx</name>
    <message>
        <source>Failed to update N.%lld</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to add N.%lld</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::SystemHw</name>
    <message>
        <source>Calibration is not allowed in emulator mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error deactivating battery calibration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Vq::Kov3::UI::Utils</name>
    <message>
        <source>Alpine Ski</source>
        <translation>Ski alpin</translation>
    </message>
    <message>
        <source>Cycling</source>
        <translation>Cyclisme</translation>
    </message>
    <message>
        <source>Endurance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nordic Ski</source>
        <translation>Ski nordique</translation>
    </message>
    <message>
        <source>Gundersen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relay</source>
        <translation>Relais</translation>
    </message>
    <message>
        <source>Training</source>
        <translation>Entraînement</translation>
    </message>
    <message>
        <source>Generic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Marathon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Athletics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Athletics with Bib Numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Carving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Countdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Motorsport</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playtime</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hippodromes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>With bib numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Multi lines</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Single line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Starts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic 1 side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic 2 sides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Automatic 2 sides + Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 Manual 1 side</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3 Manual 2 sides</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rowing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rowing no numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Climbing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Snowboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rally</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rock Speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dragster</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skating Quad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Race</source>
        <translation>Course</translation>
    </message>
    <message>
        <source>Vintage cars</source>
        <translation>Voitures anciennes</translation>
    </message>
    <message>
        <source>Single Starts</source>
        <translation>Départs individuels</translation>
    </message>
    <message>
        <source>Group Starts</source>
        <translation>Départs groupés</translation>
    </message>
    <message>
        <source>PC-Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simple Stopwatch</source>
        <translation>Chronomètre simple</translation>
    </message>
    <message>
        <source>Show Jumping</source>
        <translation>Saut d&apos;obstacles</translation>
    </message>
    <message>
        <source>Parallel Slalom</source>
        <translation>Slalom parallèle</translation>
    </message>
    <message>
        <source>Dual Timer</source>
        <translation>Double chronométrage</translation>
    </message>
    <message>
        <source>Swimming</source>
        <translation>Natation</translation>
    </message>
    <message>
        <source>Training Light</source>
        <translation>Lumière d&apos;entraînement</translation>
    </message>
    <message>
        <source>Vintage Cars</source>
        <translation>Voitures anciennes</translation>
    </message>
    <message>
        <source>Vintage Cars Training</source>
        <translation>Entraînement voitures anciennes</translation>
    </message>
    <message>
        <source>Stopwatch</source>
        <translation>Chronomètre</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Secours</translation>
    </message>
    <message>
        <source>STA</source>
        <comment>START, max 3 letters</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STO</source>
        <comment>START, max 3 letters</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>AUX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L G</source>
        <comment>LAP GENERIC, max 3 letters</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAN</source>
        <comment>MANUAL, max 3 letters</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CND</source>
        <comment>Countdown</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIG</source>
        <comment>Missed gate, max 3 letters</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPD</source>
        <comment>StartPad</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T</source>
        <comment>Trial, max 1 letter</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>L</source>
        <comment>Lap, max 1 letter</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Forerunner</source>
        <translation>Ouvreur</translation>
    </message>
    <message>
        <source>Number %u not assigned  !</source>
        <translation>Numéro %u non attribué  !</translation>
    </message>
</context>
<context>
    <name>XmlSettingsDal</name>
    <message>
        <source>unable to open settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unable to read settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unable to write settings file</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Select the destination folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit from Orvix</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>!!Quesma internal temperature is high!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>!!Quesma is in low battery!!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please confirm the entered data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Battery calibration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAIT PLEASE (ESC to quit)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAIT PLEASE</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
