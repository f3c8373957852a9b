#!/bin/sh
# Assembles the frames saved in the documents folder into animations.
cd "{{sandboxPath}}" || exit 1
{{#APNG}}
ffmpeg -y -framerate {{fps}} -i "{{fileName}}_%d.png" -plays {{loop}} -f apng "{{fileName}}.png"
{{/APNG}}
{{#AGIF}}
convert -delay {{delay}} -loop {{loop}} $(ls "{{fileName}}"_*.png | sort -t_ -k2 -n) "{{fileName}}.gif"
{{/AGIF}}
