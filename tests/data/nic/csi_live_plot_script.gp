set term x11 noenhanced font "Arial,14"  title "CSI Live Plot from [virtualsdr900] (CF=5180.000 MHz, BW=20.000 MHz)" noctrl
set multiplot layout 3,1
set style function lines
set grid
set title "Magnitude (Abs)"
set xlabel "Subcarrier Index"
set ylabel "Magnitude"
set xrange [-2:2]
plot '-' lw 1.5 with lines title "SS 1", '-' lw 1.5 with lines title "SS 2"
-2 1.000000000000000000e+00
-1 1.000000119209289551e+00
0 9.999998807907104492e-01
1 1.000000000000000000e+00
2 1.000000000000000000e+00
e
-2 1.000000000000000000e+00
-1 1.000000000000000000e+00
0 1.000000119209289551e+00
1 1.000000000000000000e+00
2 1.000000000000000000e+00
e
set title "Phase"
set xlabel "Subcarrier Index"
set ylabel "Phase (rad)"
set xrange [-2:2]
plot '-' lw 1.5 with lines title "SS 1", '-' lw 1.5 with lines title "SS 2"
-2 0.000000000000000000e+00
-1 1.000000014901161194e-01
0 2.000000029802322388e-01
1 3.000000119209289551e-01
2 4.000000059604644775e-01
e
-2 5.000000000000000000e-01
-1 6.000000238418579102e-01
0 6.999999284744262695e-01
1 8.000000119209289551e-01
2 8.999999761581420898e-01
e
set title "RSS"
set xlabel "Time (s)"
set ylabel "RSS (dBm)"
set xrange [-15.000000 : 0]
plot '-' lw 1.5 with lines title "RxAnt 1", '-' lw 1.5 with lines title "RxAnt 2", '-' lw 1.5 with lines title "RxAnt 3"
0.000000000000000000e+00 -4.000000000000000000e+01
e
0.000000000000000000e+00 -4.100000000000000000e+01
e
e
pause 0.02 
unset multiplot
