@echo off
rem Assembles the frames saved in the documents folder into animations.
cd /d "{{sandboxPath}}"
{{#APNG}}
ffmpeg -y -framerate {{fps}} -i "{{fileName}}_%d.png" -plays {{loop}} -f apng "{{fileName}}.png"
{{/APNG}}
{{#AGIF}}
magick -delay {{delay}} -loop {{loop}} "{{fileName}}_*.png" "{{fileName}}.gif"
{{/AGIF}}
