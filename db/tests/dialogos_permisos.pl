#!/usr/bin/env perl
# Every server function a dialog's code calls is granted to the dialog's module (or open to every
# user) in db/seed/permisos.sql: a dialog whose module may not call a function its code sends
# answers "permiso denegado" to a user who holds the module. Read from the sources, so it follows
# them: the menu's commands and their modules (src/app/Comandos.cpp), the dialog each one opens
# (src/main/RegistroDialogos.cpp), the files each dialog reaches through its includes, the
# statements in their string literals, and the statements of the functions of the dialog kit
# (src/app) and of the records (src/records) the dialog uses. And the other way round: every
# module a function is granted to has a dialog that calls it, and every function open to every
# user is read by some code of the program, so that no grant lets a user call by hand what the
# program never asks of his modules. Prints TAP; exits non-zero on a gap or an unused grant.
# LLAMADAS=1 lists every dialog's calls as well.
use strict;
use warnings;
use File::Basename;

my $raiz = dirname(dirname(dirname(__FILE__)));
$raiz = '.' if $raiz eq '';
sub lee { my ($f) = @_; open(my $h, '<', $f) or die "$f: $!"; local $/; my $t = <$h>; close $h; return $t; }

# The functions of public, and the modules of each (the last line of a function wins, as in the
# table it fills; an empty list opens it to every user; a step of the server's own writers has
# none and is no grant).
my %publica;
for my $f (glob("$raiz/db/functions/*.sql")) {
    my $texto = lee($f);
    $publica{lc $1} = 1 while $texto =~ /CREATE\s+OR\s+REPLACE\s+FUNCTION\s+public\.(\w+)\s*\(/gi;
}
my %modulos;
my $permisos = lee("$raiz/db/seed/permisos.sql");
while ($permisos =~ /^SELECT\s+interno\.(?:fdefinepermiso\('(\w+)',\s*ARRAY\[([^\]]*)\]|fdefinepasointerno\('(\w+)'\))/gms) {
    if (defined $3) { delete $modulos{lc $3}; next; }
    my ($f, $m) = (lc $1, $2);
    $modulos{$f} = { map { $_ => 1 } ($m =~ /(\d+)/g) };
}

# The statements of a piece of code: a public function named in a string literal, followed by its
# argument list or standing alone as the literal (a name the code puts into a statement).
sub llamadas {
    my ($codigo) = @_;
    my %f;
    while ($codigo =~ /"((?:[^"\\\n]|\\.)*)"/g) {
        my $lit = $1;
        $f{lc $1} = 1 while $lit =~ /\b([A-Za-z_]\w*)\s*\(/g;
        $f{lc $lit} = 1 if $lit =~ /^\w+$/;
    }
    return grep { $publica{$_} } keys %f;
}

# The source units: a name (the file's base name) and its files. The business areas and the
# dialogs of src/app count whole; the rest of src/app (the dialog kit) and the records count by
# function.
my @areas = qw(admin clients savings cashdesk loans servicing loanreports ledger treasury statements prevention);
my (%archivos, %kit);
for my $dir (@areas, 'app') {
    for my $f (glob("$raiz/src/$dir/*.h"), glob("$raiz/src/$dir/*.cpp")) {
        my $u = basename($f) =~ s/\.(h|cpp)$//r;
        if ($dir eq 'app' && $u !~ /^dlg/) { $kit{$u} = 1; next; }
        push @{$archivos{$u}}, $f;
    }
}

# The functions defined in a file: each definition at the start of a line, its body up to the
# closing brace at the start of a line. [class (or ''), name, body].
sub definiciones {
    my ($f) = @_;
    my (@d, $clase, $nombre, $cuerpo);
    for my $linea (split /\n/, lee($f)) {
        if (defined $nombre) {
            if ($linea =~ /^\}/) { push @d, [$clase, $nombre, $cuerpo]; undef $nombre; } else { $cuerpo .= "$linea\n"; }
        } elsif ($linea =~ /^(?!namespace|struct|class|enum|static_assert)\S.*?\b(?:(\w+)::)?(\w+)\(.*\)\s*(?:const\s*)?\{\s*$/) {
            ($clase, $nombre, $cuerpo) = ($1 // '', $2, '');
        } elsif ($linea =~ /^(?!namespace|struct|class|enum|static_assert)\S[^=;]*?\b(?:(\w+)::)?(\w+)\([^;{]*\)\s*(?:const\s*)?\{(.*)\}\s*$/) {
            push @d, [$1 // '', $2, "$3\n"];   # a definition on one line
        }
    }
    return @d;
}

# The methods a header defines inside its class, each on one line: [class, name, body].
sub enlinea {
    my ($f) = @_;
    my (@d, $clase);
    for my $linea (split /\n/, lee($f)) {
        if ($linea =~ /^(?:class|struct)\s+(\w+)\b[^;]*$/) { $clase = $1; next; }
        $clase = undef if $linea =~ /^\};/;
        next unless defined $clase;
        push @d, [$clase, $1, $2]
            if $linea =~ /^\s+(?!return\b)[^=;(]*?\b(\w+)\s*\([^;{]*\)\s*(?:const\s*)?(?:override\s*)?\{(.*)\}\s*;?\s*$/;
    }
    return @d;
}

# The kit's functions (src/app) and the records' (src/records): what each calls, the dialogs it
# opens, the functions of both it uses. A record's method is known as Class::Method; a kit
# function by its name, unless a business area defines one of the same name (its own handler).
my (%def, %defllamadas, %defunidades, %defcuerpo);
my %delkit;
for my $u (keys %kit) {
    next unless -f "$raiz/src/app/$u.cpp";
    for my $d (definiciones("$raiz/src/app/$u.cpp")) {
        my ($k, $n, $c) = @$d;
        my $nombre = $k ne '' ? "${k}::$n" : $n;
        $delkit{$nombre} = $n;
        $def{$nombre} = 1;
        $defcuerpo{$nombre} .= $c;
    }
}
my %clases;
for my $f (glob("$raiz/src/records/*.cpp"), glob("$raiz/src/records/*.h")) {
    for my $d (definiciones($f), $f =~ /\.h$/ ? enlinea($f) : ()) {
        my ($k, $n, $c) = @$d;
        my $nombre = $k ne '' ? "${k}::$n" : $n;
        $clases{$k} = 1 if $k ne '';
        $def{$nombre} = 1;
        $defcuerpo{$nombre} .= $c;
    }
}
# The child lists (a map of records per parent) and the templates that write one: what each
# template calls on an entry is called on the list's record class (insertarHijos(gMapAvales, ...)
# inserts Aval records).
my (%hijosde, %metodoshijo);
for my $f (glob("$raiz/src/records/*.cpp"), glob("$raiz/src/records/*.h")) {
    my $texto = lee($f);
    $hijosde{$2} = $1 while $texto =~ /\b(?:ListaHijos<|std::map<\w+,\s*)(\w+)>\s+(\w+)\s*[;=]/g;
    while ($texto =~ /^template\s*<class\s+(\w+)>\s*\n\w[^(\n]*?\b(\w+)\(ListaHijos<\1>/gm) {
        my ($h, $fn) = ($1, $2);
        my $c = $defcuerpo{$fn} // '';
        my %v;
        $v{$1} = 1 while $c =~ /\b\Q$h\E\s+(\w+)\s*[;=]/g;
        while ($c =~ /\b(\w+)\s*\.\s*(\w+)\s*\(/g) { $metodoshijo{$fn}{$2} = 1 if $v{$1}; }
    }
}
# The record members of each record class (Abono's prestamo is a Prestamo).
my %miembros;
for my $f (glob("$raiz/src/records/*.h")) {
    my $clase;
    for my $linea (split /\n/, lee($f)) {
        if ($linea =~ /^(?:class|struct)\s+(\w+)\b[^;]*$/) { $clase = $1; next; }
        $miembros{$clase}{$2} = $1 if defined $clase && $linea =~ /^\s+(\w+)\s+(\w+)\s*(?:[;{=]|\/\/)/;
    }
}
my %propiasdeareas;
for my $u (keys %archivos) {
    next if $archivos{$u}[0] =~ m{/src/app/};
    for my $f (grep { /\.cpp$/ } @{$archivos{$u}}) { $propiasdeareas{$_->[1]} = 1 for definiciones($f); }
}
delete $delkit{$_} for grep { $propiasdeareas{$delkit{$_}} } keys %delkit;

# What a piece of code uses of the kit and the records: kit and free functions by name, a
# record's methods through a variable of its class (var.Method(), var->Method()), Class::Method(),
# and the kit's templates that write or delete a record (escribeRegistro, borraRegistro<R>).
sub usos {
    my ($texto, $propia, $declaraciones) = @_;
    $declaraciones = "$texto\n" . ($declaraciones // '');
    my %u;
    for my $n (keys %delkit) {
        my ($k) = $n =~ /^(\w+)::/;
        next if defined $k && $texto !~ /\b\Q$k\E\b/;   # a kit class's method: the dialog is of that class
        $u{$n} = 1 if $texto =~ /(?<![\w:])\Q$delkit{$n}\E\s*\(/;
    }
    for my $n (grep { !/::/ && !exists $delkit{$_} } keys %def) { $u{$n} = 1 if $texto =~ /(?<![\w:.>])\Q$n\E\s*\(/; }
    my %tipo;
    for my $k (keys %clases) {
        $tipo{$1}{$k} = 1 while $declaraciones =~ /\b\Q$k\E\s*[&*]?\s+(\w+)\s*[;({=,)]/g;
        $u{"${k}::$1"} = 1 while $texto =~ /\b\Q$k\E::(\w+)\s*\(/g;
        $u{"${k}::Delete"} = $u{"${k}::Select"} = 1 if $texto =~ /borraRegistro<\Q$k\E\b/;
    }
    $tipo{$_}{$miembros{$propia}{$_}} = 1 for defined $propia ? keys %{$miembros{$propia} || {}} : ();
    # An entry of a list of records walked by a loop: for (auto& par : gMapAmortizaciones) par.second...
    while ($texto =~ /\bfor\s*\(\s*(?:const\s+)?auto\s*&?\s*(?:(\w+)|\[\s*\w+\s*,\s*(\w+)\s*\])\s*:\s*(\w+)\s*\)/g) {
        my ($par, $valor, $lista) = ($1, $2, $3);
        next unless $hijosde{$lista};
        if (defined $par) { my $t = $texto; $u{"$hijosde{$lista}::$1"} = 1 while $t =~ /\b\Q$par\E\.second\s*\.\s*(\w+)\s*\(/g; }
        else { $tipo{$valor}{$hijosde{$lista}} = 1; }
    }
    while ($texto =~ /\b(\w+)\s*(?:\.|->)\s*(\w+)\s*(?:\.|->)\s*(\w+)\s*\(/g) {
        my ($v, $m, $metodo) = ($1, $2, $3);
        for my $k (keys %{$tipo{$v} || {}}) { $u{"$miembros{$k}{$m}::$metodo"} = 1 if $miembros{$k}{$m}; }
    }
    while ($texto =~ /\b(\w+)\s*(?:\.|->)\s*(\w+)\s*\(/g) { my ($v, $m) = ($1, $2); $u{"${_}::$m"} = 1 for keys %{$tipo{$v} || {}}; }
    while ($texto =~ /\b(\w+)\s*\(\s*(\w+)\s*,/g) {
        my ($fn, $lista) = ($1, $2);
        next unless $metodoshijo{$fn} && $hijosde{$lista};
        $u{"$hijosde{$lista}::$_"} = 1 for keys %{$metodoshijo{$fn}};
    }
    while ($texto =~ /\bescribe(?:Registro|Gemelo)\(\s*(\w+)/g) {
        for my $k (keys %{$tipo{$1} || {}}) { $u{"${k}::$_"} = 1 for qw(AddNew Update AddNewLocal UpdateLocal); }
    }
    if (defined $propia) { $u{"${propia}::$1"} = 1 while $texto =~ /(?<![\w:.>])(\w+)\s*\(/g; }
    return grep { $def{$_} } keys %u;
}
my (%defusa);
for my $n (keys %def) {
    my $c = $defcuerpo{$n};
    $defllamadas{$n}{$_} = 1 for llamadas($c);
    for my $v (keys %archivos) { $defunidades{$n}{$v} = 1 if $c =~ /\b\Q$v\E\b/; }
    my ($clase) = $n =~ /^(\w+)::/;
    $defusa{$n} = [grep { $_ ne $n } usos($c, $clase)];
}
# Kit functions the kit binds for the dialogs that declare something, reached only through it: a
# report's client key with its search tool reaches the client lookup; a block report's fill asks
# for the previous remittance.
my %disparadores = ('Selector::Clave' => 'DialogoReporte::BuscaCliente', 'DialogoBloques' => 'DialogoBloques::LlenaGrid');
my %solodisparo = map { $_ => 1 } values %disparadores;
$defusa{$_} = [grep { !$solodisparo{$_} } @{$defusa{$_}}] for keys %defusa;

# What a unit names: the units it includes, the kit and record functions it uses, its own calls.
my (%incluye, %usa, %propias);
for my $u (keys %archivos) {
    my $texto = join("\n", map { lee($_) } @{$archivos{$u}});
    while ($texto =~ /^#include\s+"(\w+)\.h"/gm) { $incluye{$u}{$1} = 1 if $archivos{$1} && $1 ne $u; }
}
for my $u (keys %archivos) {
    my $texto = join("\n", map { lee($_) } @{$archivos{$u}});
    # The headers the unit includes declare its members too (a base class's record).
    my (%vistos, @cola);
    @cola = keys %{$incluye{$u} || {}};
    while (defined(my $i = shift @cola)) { next if $vistos{$i}++; push @cola, keys %{$incluye{$i} || {}}; }
    my $declaraciones = join("\n", map { lee($_) } grep { /\.h$/ } map { @{$archivos{$_}} } sort keys %vistos);
    $usa{$u}{$_} = 1 for grep { !$solodisparo{$_} } usos($texto, undef, $declaraciones);
    for my $d (keys %disparadores) { $usa{$u}{$disparadores{$d}} = 1 if index($texto, $d) >= 0; }
    $propias{$u}{$_} = 1 for llamadas($texto);
}

# A dialog class declared in another unit's header (the operations reports share one), and the
# function each operations report names in its constructor: the one it sends.
my (%unidaddeclase, %funcionpropia);
for my $u (sort keys %archivos) {
    my $texto = join("\n", map { lee($_) } @{$archivos{$u}});
    $unidaddeclase{$1} //= $u while $texto =~ /^class\s+(dlg\w+)\b[^;]*?\{/gm;
    $funcionpropia{$1} = $2 while $texto =~ /^class\s+(dlg\w+)\b.*?ReporteOperaciones\(parent,\s*"(\w+)"/gms;
}

# A dialog another one opens only after asking for a module of its own (the cash desk's inquiries
# and the folio cancellation) counts under that module, not its opener's.
my (%corte, @guardadas);
for my $u (sort keys %archivos) {
    my $texto = join("\n", map { lee($_) } @{$archivos{$u}});
    my @g;
    push @g, [$2, $1] while $texto =~ /<(dlg\w+),\s*(\d+)>/g;
    push @g, [$1, $2] while $texto =~ /permiteModulo\((\d+)\)\)\s*return;\s*(dlg\w+)\s+\w+\(/g;
    for my $g (@g) { $corte{$u}{$g->[1]} = 1; push @guardadas, [$g->[0], $g->[1], "abierto por $u"]; }
}

# Calls the walk finds that the dialog does not make: [where, function, why, and when].
my @excusas = (
    ['ReporteOperaciones', qr/^(ropr|ropi|ropp)$/, 'cada reporte envía solo la función que nombra su constructor',
     sub { my ($dlg, $f) = @_; ($funcionpropia{$dlg} // '') ne $f }],
    ['Poliza::AddNew', qr/^ipolizamovimiento$/, 'solo la póliza de un movimiento bancario se numera al confirmar'],
    ['dlgAuxiliarGrid', qr/^(ipoliza|upoliza|imovipoliza|umovipoliza|dmovipoliza|ipolizamovimiento|fcuadrada|fnopolizasiguiente|fperiodoid)$/,
     'el auxiliar abre la póliza para consultarla: guardarla pide el módulo de pólizas al servidor'],
    ['dlgRAnaliticoMovs', qr/^fremesaanterior$/, 'un reporte por rango de fechas no muestra la remesa anterior'],
    ['dlgConsultaPR', qr/^(sconsultasaldo|sconsultasaldod)$/,
     'de la consulta de haberes solo usa la fecha de hoy y las filas vacías, no la abre'],
    ['ReglasCaja', qr/^(rfoliot|rfichadisperciont|rfichaprestamot|rfoliogarantiagrupot)$/,
     'los recibos de un folio los imprimen el registro y la reimpresión de la caja (301, 312)'],
);

# The menu: command id -> module, command id -> dialog, plus the dialogs opened through a hook
# the executable installs (checked against it, so a renamed hook shows here).
my (%modulo, %dialogo);
my $comandos = lee("$raiz/src/app/Comandos.cpp");
$modulo{$1} = $2 while $comandos =~ /\{(\d+),\s*(\d+),\s*nullptr\}/g;
my $registro = lee("$raiz/src/main/RegistroDialogos.cpp");
$dialogo{$1} = $2 while $registro =~ /RegistrarDialogo\((\d+),\s*AbrirModal<(\w+)>/g;
while ($registro =~ /RegistrarDialogo\((\d+),\s*\[[^\]]*\]\([^)]*\)\s*\{\s*(\w+)\s+\w+\(/g) { $dialogo{$1} = $2; }
my @raices = map { [$modulo{$_}, $dialogo{$_}, "orden $_"] } grep { $dialogo{$_} } sort { $a <=> $b } keys %modulo;
push @raices, @guardadas;
my @ganchos = (['gAbrirLogAccesos', 102, 'dlgLogAccesoGrid'], ['gAbrirAlerta', 807, 'dlgAlerta']);

my ($n, $fallos) = (0, 0);
sub comprueba {
    my ($ok, $que, @detalle) = @_;
    $n++;
    print(($ok ? "ok" : "not ok") . " $n - $que\n");
    print "#   $_\n" for @detalle;
    $fallos++ unless $ok;
}
for my $g (@ganchos) {
    my ($gancho, $mod, $dlg) = @$g;
    comprueba($registro =~ /\Q$gancho\E/ && $archivos{$dlg}, "el gancho $gancho abre $dlg");
    push @raices, [$mod, $dlg, $gancho];
}
comprueba(scalar(@raices) > 60, "las órdenes del menú tienen su diálogo (" . scalar(@raices) . ")");

# A dialog's reach: every unit it reaches, every kit function they use, every call of both.
# Returns the calls (function -> where first seen) and, for each, the units and kit functions
# that make it with the units that opened those.
sub alcance {
    my ($unidad) = @_;
    my (%vistas, @pila, %kitvistas, @kitpila, %llamada, %desde, %por);
    @pila = ($unidad);
    while (@pila) {
        my $u = pop @pila;
        next if $vistas{$u}++ || !$archivos{$u};
        $desde{$_} //= $u for keys %{$incluye{$u} || {}};
        push @pila, grep { !$corte{$u}{$_} } keys %{$incluye{$u} || {}};
        push @kitpila, keys %{$usa{$u} || {}};
        for my $f (keys %{$propias{$u} || {}}) { $llamada{$f} //= $u; $por{$f}{$u} = 1; }
        while (@kitpila) {
            my $k = pop @kitpila;
            next if $kitvistas{$k}++;
            for my $f (keys %{$defllamadas{$k} || {}}) { $llamada{$f} //= "$u -> $k"; $por{$f}{$k} = $por{$f}{$u} = 1; }
            push @pila, keys %{$defunidades{$k} || {}};
            push @kitpila, @{$defusa{$k} || []};
        }
    }
    # Where a call comes from: the units that make it, and the units that opened those.
    for my $f (keys %por) {
        my @cola = keys %{$por{$f}};
        while (@cola) { my $u = pop @cola; my $d = $desde{$u}; push @cola, $d if defined $d && !$por{$f}{$d}++; }
    }
    return (\%llamada, \%por);
}

# Each dialog: every call it makes is granted to its module. What it calls also justifies the
# grants of its module (the reverse walk below); an excused call pardons only a grant missing, so
# it justifies none the module lacks (the cash desk's own receipts still justify 301's).
my %justifica;
for my $r (@raices) {
    my ($mod, $dlg, $origen) = @$r;
    my $unidad = $archivos{$dlg} ? $dlg : $unidaddeclase{$dlg};
    unless ($unidad) { comprueba(0, "$dlg ($origen, módulo $mod): no se encuentra su código"); next; }
    my ($ll, $pp) = alcance($unidad);
    my %llamada = %$ll;
    my %por = %$pp;
    $justifica{$_}{$mod} //= $dlg for keys %llamada;
    my @faltan = map { "$_ (en $llamada{$_})" }
                 grep { my $f = $_; !grep { $por{$f}{$_->[0]} && $f =~ $_->[1] && (!$_->[3] || $_->[3]->($dlg, $f)) } @excusas }
                 grep { !$modulos{$_} || (%{$modulos{$_}} && !$modulos{$_}{$mod}) } sort keys %llamada;
    if ($ENV{LLAMADAS}) { print "# $mod $dlg: $_\n" for sort keys %llamada; }
    comprueba(!@faltan, "$dlg ($origen, módulo $mod) puede llamar las " . scalar(keys %llamada) . " funciones que usa",
              map { "no otorgada al módulo $mod: $_" } @faltan);
}

# The other way round: every module a function is granted to has a dialog that calls it (a grant
# no dialog of the module uses lets its users call by hand what the program never asks for), and
# every function open to every user is read by some code of the program.
my %enelprograma;
{
    my @pendientes = ("$raiz/src");
    while (defined(my $d = shift @pendientes)) {
        for my $f (glob("$d/*")) {
            if (-d $f) { push @pendientes, $f; next; }
            next unless $f =~ /\.(h|cpp)$/;
            $enelprograma{$_} //= $f =~ s{^\Q$raiz\E/}{}r for llamadas(lee($f));
        }
    }
}
# An action a dialog does only for a user who also holds a module of its own (the cash desk's
# registration, 312; the rebate, 315; a group loan's authorisation, 505): what the dialog calls
# justifies that module's grants too. The dialog's own module opens it, so its calls are checked
# above under that module.
for my $u (sort keys %archivos) {
    my $texto = join("\n", map { lee($_) } @{$archivos{$u}});
    while ($texto =~ /\bCheck\(\s*gSerieUsuario\s*,\s*(\d+)\s*\)/g) {
        my $mod = $1;
        my ($ll) = alcance($u);
        $justifica{$_}{$mod} //= $u for keys %$ll;
    }
}
# A reader open to every user answers only a user holding a module of the functions it names in
# interno.fvedatosde (who may see clients, loans, groups): a module whose dialog calls the reader
# needs those grants to read its rows, and they are justified by that call.
for my $archivo (glob("$raiz/db/functions/*.sql")) {
    my @partes = split /(?=CREATE\s+OR\s+REPLACE\s+FUNCTION\s)/i, lee($archivo);
    for my $parte (@partes) {
        next unless $parte =~ /^CREATE\s+OR\s+REPLACE\s+FUNCTION\s+public\.(\w+)/i;
        my $lector = lc $1;
        while ($parte =~ /interno\.fvedatosde\('\{([^}]*)\}'\)/g) {
            for my $g (map { lc } split /\s*,\s*/, $1) {
                $justifica{$g}{$_} //= "lee $lector" for keys %{$justifica{$lector} || {}};
            }
        }
    }
}
for my $f (sort keys %modulos) {
    my @m = sort { $a <=> $b } keys %{$modulos{$f}};
    unless ($publica{$f}) { comprueba(0, "$f está en db/seed/permisos.sql pero no es una función de public"); next; }
    unless (@m) {
        comprueba(exists $enelprograma{$f}, "$f, abierta a todos, la lee el programa" . ($enelprograma{$f} ? " ($enelprograma{$f})" : ''));
        next;
    }
    my @sobran = grep { !$justifica{$f}{$_} } @m;
    comprueba(!@sobran, "$f, otorgada a " . join(', ', @m) . ", la llama un diálogo de cada módulo",
              map { "ningún diálogo del módulo $_ la llama" } @sobran);
}
print "1..$n\n";
exit($fallos ? 1 : 0);
