#!/usr/bin/perl
# Fails on a catch that drops its error. Every catch of the program's
# sources (tests and benchmarks aside) that takes a failure of unknown
# cause (ErrorBD, std::exception, "...": a lost connection, a full disk
# come this way) must rethrow or throw, or use the error it caught (show
# it, return an outcome made from it, hand it on). A catch of one of the
# program's own signals (SinFilas, ErrorMonto, NoDefinida...) knows its one
# meaning and is left alone.
# A catch that rightly lets an error go (a destructor, a clean-up after
# the failure that is being reported) says why in a comment of its body:
#     } catch (...) {
#         // error ignored: closing ends the transaction anyway
#     }
# Usage: perl tools/revisar_capturas.pl [folder]   (default: the project)
use strict;
use warnings;
use File::Find;

my $raiz = shift // '.';
my @archivos;
find(
    {
        wanted => sub {
            if (-d $_ && ($_ eq 'build' || $_ eq 'tests' || $_ eq 'bench' || $_ =~ /^\./) && $_ ne '.') {
                $File::Find::prune = 1;
                return;
            }
            push @archivos, $File::Find::name if -f $_ && /\.(cpp|h)$/;
        },
        no_chdir => 0,
    },
    $raiz);

# The text with string and character literals blanked, comments kept apart:
# returns (code, comments) of the same length, so offsets match.
sub separar {
    my ($t) = @_;
    my ($codigo, $notas) = ('', '');
    my $n = length $t;
    my $i = 0;
    while ($i < $n) {
        my $c = substr($t, $i, 1);
        my $d = substr($t, $i, 2);
        if ($d eq '//') {
            my $fin = index($t, "\n", $i);
            $fin = $n if $fin < 0;
            my $s = substr($t, $i, $fin - $i);
            $codigo .= ' ' x length $s;
            $notas .= $s;
            $i = $fin;
        } elsif ($d eq '/*') {
            my $fin = index($t, '*/', $i + 2);
            $fin = $fin < 0 ? $n : $fin + 2;
            my $s = substr($t, $i, $fin - $i);
            (my $blanco = $s) =~ s/[^\n]/ /g;
            $codigo .= $blanco;
            $notas .= $s;
            $i = $fin;
        } elsif (substr($t, $i) =~ /^R"([^(]*)\(/) {
            my $cierre = ")$1\"";
            my $fin = index($t, $cierre, $i);
            $fin = $fin < 0 ? $n : $fin + length $cierre;
            my $s = substr($t, $i, $fin - $i);
            (my $blanco = $s) =~ s/[^\n]/ /g;
            $codigo .= $blanco;
            $notas .= ' ' x length $s;
            $i = $fin;
        } elsif ($c eq '"' || $c eq "'") {
            my $j = $i + 1;
            while ($j < $n && substr($t, $j, 1) ne $c) {
                $j++ if substr($t, $j, 1) eq '\\';
                $j++;
            }
            $j++;
            my $s = substr($t, $i, $j - $i);
            $codigo .= $c . (' ' x (length($s) - 2)) . $c;
            $notas .= ' ' x length $s;
            $i = $j;
        } else {
            $codigo .= $c;
            $notas .= ($c eq "\n" ? "\n" : ' ');
            $i++;
        }
    }
    return ($codigo, $notas);
}

# The offset just past the bracket that closes the one at $i.
sub cerrar {
    my ($t, $i, $abre, $cierra) = @_;
    my $nivel = 0;
    for (my $j = $i; $j < length $t; $j++) {
        my $c = substr($t, $j, 1);
        $nivel++ if $c eq $abre;
        if ($c eq $cierra) {
            $nivel--;
            return $j + 1 if $nivel == 0;
        }
    }
    return length $t;
}

my @faltas;
for my $archivo (sort @archivos) {
    open(my $f, '<', $archivo) or die "$archivo: $!\n";
    local $/;
    my $texto = <$f>;
    close $f;
    my ($codigo, $notas) = separar($texto);
    while ($codigo =~ /\bcatch\s*\(/g) {
        my $inicio = $-[0];
        my $abre = $+[0] - 1;
        my $finParametro = cerrar($codigo, $abre, '(', ')');
        my $parametro = substr($codigo, $abre + 1, $finParametro - $abre - 2);
        my $llave = index($codigo, '{', $finParametro);
        next if $llave < 0;
        my $fin = cerrar($codigo, $llave, '{', '}');
        my $cuerpo = substr($codigo, $llave + 1, $fin - $llave - 2);
        my $nota = substr($notas, $llave + 1, $fin - $llave - 2);
        pos($codigo) = $llave + 1; # nested catches are checked on their own
        next unless $parametro =~ /\.\.\.|\bErrorBD\b|\bstd\s*::\s*exception\b|^\s*(const\s+)?exception\b/;
        my $nombre;
        $nombre = $1 if $parametro !~ /\.\.\./ && $parametro =~ /\w[\s&*]+([A-Za-z_]\w*)\s*$/;
        (my $usado = $cuerpo) =~ s/\bQ_UNUSED\s*\([^)]*\)//g;
        next if $usado =~ /\bthrow\b/;
        next if defined $nombre && $usado =~ /\b\Q$nombre\E\b/;
        next if $nota =~ /error ignored:\s*\S/;
        my $linea = 1 + (substr($codigo, 0, $inicio) =~ tr/\n//);
        (my $ruta = $archivo) =~ s{^\./}{};
        push @faltas, "$ruta:$linea: the catch drops its error (show it, return an outcome, rethrow, "
            . "or say \"error ignored: <why>\")";
    }
}
print "$_\n" for @faltas;
if (@faltas) {
    printf "%d catch blocks drop their error.\n", scalar @faltas;
    exit 1;
}
exit 0;
