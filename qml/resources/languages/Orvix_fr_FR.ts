<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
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
        <translation>Impossible de supprimer le fichier</translation>
    </message>
    <message>
        <source>DONE!</source>
        <translation>TERMINÉ !</translation>
    </message>
    <message>
        <source>Failed to save the file</source>
        <translation>Impossible d&apos;enregistrer le fichier</translation>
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
    <name>CalibrationItem</name>
    <message>
        <source>Wait for </source>
        <translation>Attendre </translation>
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
</TS>
