<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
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
        <translation>Radio %1 batteria scarica</translation>
    </message>
    <message>
        <source>!!!ATTENTION Radio %1 INTERRUPTED!!</source>
        <translation>!!!ATTENZIONE Radio %1 INTERROTTA!!</translation>
    </message>
    <message>
        <source>File already exists. Overwrite</source>
        <translation>Il file esiste già. Sovrascrivere</translation>
    </message>
    <message>
        <source>Failed to remove the file</source>
        <translation>Impossibile eliminare il file</translation>
    </message>
    <message>
        <source>DONE!</source>
        <translation>FATTO!</translation>
    </message>
    <message>
        <source>Failed to save the file</source>
        <translation>Impossibile salvare il file</translation>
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
    <name>Vq::Kov3::UI::Utils</name>
    <message>
        <source>Alpine Ski</source>
        <translation>Sci alpino</translation>
    </message>
    <message>
        <source>Cycling</source>
        <translation>Ciclismo</translation>
    </message>
    <message>
        <source>Endurance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nordic Ski</source>
        <translation>Sci nordico</translation>
    </message>
    <message>
        <source>Gundersen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Relay</source>
        <translation>Staffetta</translation>
    </message>
    <message>
        <source>Training</source>
        <translation>Allenamento</translation>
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
        <translation>Gara</translation>
    </message>
    <message>
        <source>Vintage cars</source>
        <translation>Auto storiche</translation>
    </message>
    <message>
        <source>Single Starts</source>
        <translation>Partenze singole</translation>
    </message>
    <message>
        <source>Group Starts</source>
        <translation>Partenze di gruppo</translation>
    </message>
    <message>
        <source>PC-Online</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simple Stopwatch</source>
        <translation>Cronometro semplice</translation>
    </message>
    <message>
        <source>Show Jumping</source>
        <translation>Salto ostacoli</translation>
    </message>
    <message>
        <source>Parallel Slalom</source>
        <translation>Slalom parallelo</translation>
    </message>
    <message>
        <source>Dual Timer</source>
        <translation>Doppio cronometraggio</translation>
    </message>
    <message>
        <source>Swimming</source>
        <translation>Nuoto</translation>
    </message>
    <message>
        <source>Training Light</source>
        <translation>Luce di allenamento</translation>
    </message>
    <message>
        <source>Vintage Cars</source>
        <translation>Auto storiche</translation>
    </message>
    <message>
        <source>Vintage Cars Training</source>
        <translation>Allenamento auto storiche</translation>
    </message>
    <message>
        <source>Stopwatch</source>
        <translation>Cronometro</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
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
        <translation>Apripista</translation>
    </message>
    <message>
        <source>Number %u not assigned  !</source>
        <translation>Numero %u non assegnato  !</translation>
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
        <translation>CANC</translation>
    </message>
</context>
<context>
    <name>CalibrationItem</name>
    <message>
        <source>Wait for </source>
        <translation>Attendere </translation>
    </message>
</context>
<context>
    <name>MenuItem</name>
    <message>
        <source>BACK</source>
        <translation>INDIETRO</translation>
    </message>
    <message>
        <source>SELECT</source>
        <translation>SELEZIONA</translation>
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
        <translation>Cronometraggio</translation>
    </message>
    <message>
        <source>Please select English</source>
        <translation>Selezionare la lingua inglese</translation>
    </message>
</context>
</TS>
