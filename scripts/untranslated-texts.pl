#!/usr/bin/env perl
# untranslated-texts.pl <file or folder>... [--log-only <file or folder>...]
#
# Prints "file:line: "text"" for every literal text the code shows to the
# user without passing it through tr(): window and dock titles, message
# boxes, file-dialog captions and filters, labels, buttons, tabs, menu
# entries, tool tips, status and log messages of the window. Exits 1 when
# it found one, 0 otherwise.
#
# The files after --log-only are those of the libraries below the window:
# of them only the lines of the log count, which the log pane shows as it
# is one of the log's sinks. What they write to standard error alone (or
# to Qt's debug output) never reaches the window.
#
# A literal counts when it holds a letter and stands in a visible argument
# of such a call outside every tr(), translate() and QT_TR_NOOP(). A text
# that is the same in every language (the program's name) is let through.
use strict;
use warnings;
use File::Find;

# Visible arguments of each call: a list of argument indices, "last" for
# the last argument, or "all".
my %sinks = (
    setWindowTitle => [0], setTitle => [0], setSubTitle => [0], setPlaceholderText => [0],
    setLabelText => [0], setInformativeText => [0], setDetailedText => [0], setCancelButtonText => [0],
    setNameFilter => [0], setNameFilters => 'all', setHeaderLabel => [0], setHeaderLabels => 'all',
    setHorizontalHeaderLabels => 'all', setVerticalHeaderLabels => 'all',
    setText => 'last', setToolTip => 'last', setStatusTip => 'last', setWhatsThis => 'last',
    setTabText => 'last', setTabToolTip => 'last', setButtonText => 'last', setItemText => 'last',
    addTab => 'last', insertTab => 'last', addMenu => 'all', addAction => 'all', addToolBar => 'all',
    showMessage => [0], slotShowMessage => [0], messageBox => [0, 1],
    # The window's command actions: command line, then the shown text.
    CommandAction => [1],
    # Setting rows: store, label, ...
    NumericWidget => [1], TypeWidget => [1], SettingPathWidget => [1],
    ConfigQTreeItem => [2],
    # The window's export through a file dialog: caption, start file, filter.
    exportThroughDialog => [0, 2],
    'QMessageBox::information' => [1, 2], 'QMessageBox::warning' => [1, 2], 'QMessageBox::critical' => [1, 2],
    'QMessageBox::question' => [1, 2], 'QMessageBox::about' => [1, 2],
    'QFileDialog::getOpenFileName' => [1, 3], 'QFileDialog::getOpenFileNames' => [1, 3],
    'QFileDialog::getSaveFileName' => [1, 3], 'QFileDialog::getOpenFileUrl' => [1, 3],
    'QFileDialog::getSaveFileUrl' => [1, 3], 'QFileDialog::getExistingDirectory' => [1],
    'QInputDialog::getText' => [1, 2], 'QInputDialog::getInt' => [1, 2], 'QInputDialog::getDouble' => [1, 2],
    'QInputDialog::getItem' => [1, 2],
);
# Widgets whose constructor takes the shown text (new X(...) or X name(...)).
my %constructors = (
    QLabel => 'all', QPushButton => 'all', QCheckBox => 'all', QRadioButton => 'all', QGroupBox => 'all',
    QToolButton => 'all', QCommandLinkButton => 'all', QDockWidget => 'all', QMenu => 'all', QAction => 'all',
    QMessageBox => 'all', QProgressDialog => [0, 1], QFileDialog => [1, 3],
);
my %sameInEveryLanguage = map { $_ => 1 } ('Orvane');
my $translating = qr/\b(?:tr|trUtf8|translate|QT_TR_NOOP|QT_TRANSLATE_NOOP)\s*\(/;

# Whether each file is one of the window's (every text it shows counts) or
# one whose log lines alone count.
my %logOnly;
my $logging = 0;
for my $start (@ARGV) {
    if ($start eq '--log-only') {
        $logging = 1;
        next;
    }
    my @found;
    if (-d $start) {
        find({wanted => sub { push @found, $File::Find::name if /\.(?:cpp|h)$/ }, no_chdir => 1}, $start);
    } else {
        push @found, $start;
    }
    $logOnly{$_} = $logging for @found;
}

my $found = 0;
for my $file (sort keys %logOnly) {
    open(my $in, '<', $file) or die "untranslated-texts.pl: can not read $file: $!\n";
    local $/;
    my $code = blankComments(<$in>);
    close $in;
    reportLogLines($file, $code);
    next if $logOnly{$file};
    my $names = join('|', map { quotemeta } sort { length $b <=> length $a } keys %sinks);
    while ($code =~ /(?<![\w:])($names)\s*\(/g) {
        my ($name, $open) = ($1, pos($code) - 1);
        report($file, $code, $sinks{$name}, arguments($code, $open));
        pos($code) = $open + 1;
    }
    my $widgets = join('|', keys %constructors);
    while ($code =~ /\b(?:new\s+($widgets)|($widgets)\s+\w+)\s*\(/g) {
        my ($name, $open) = ($1 // $2, pos($code) - 1);
        report($file, $code, $constructors{$name}, arguments($code, $open));
        pos($code) = $open + 1;
    }
    # A sentence kept in a text variable before it is shown.
    while ($code =~ /\bQString\s+\w+\s*=((?:"(?:\\.|[^"\\])*"|[^;"])*);/g) {
        report($file, $code, 'sentences', [$-[1], $1]);
    }
}
exit($found ? 1 : 0);

# The lines of the log: the application's own (orvaneLog()) and any other
# message of the logger.
sub reportLogLines {
    my ($file, $code) = @_;
    while ($code =~ /\b(?:orvaneLog\s*\(\s*\)|LogMessage\s*\((?:"(?:\\.|[^"\\])*"|[^;"])*?\))\s*\.\s*stream\s*<<((?:"(?:\\.|[^"\\])*"|[^;"])*);/g) {
        report($file, $code, 'all', [$-[1], $1]);
    }
}

# The code with every comment turned into blanks, line ends kept, so
# offsets and line numbers stay those of the file.
sub blankComments {
    my ($code) = @_;
    $code =~ s{("(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])*')|(//[^\n]*|/\*.*?\*/)}{
        defined $1 ? $1 : ($2 =~ s/[^\n]/ /gr)
    }gse;
    return $code;
}

# The arguments of the call whose "(" is at offset $open: a list of
# [offset, text], split at the commas of the outermost level.
sub arguments {
    my ($code, $open) = @_;
    my @arguments;
    my ($depth, $start) = (0, $open + 1);
    pos($code) = $open;
    while ($code =~ /\G(?:("(?:\\.|[^"\\])*"|'(?:\\.|[^'\\])*')|([(\[{])|([)\]}])|(,)|[^"'()\[\]{},]+)/gc) {
        if (defined $2) {
            $depth++;
        } elsif (defined $3) {
            $depth--;
            if ($depth == 0) {
                push @arguments, [$start, substr($code, $start, pos($code) - 1 - $start)];
                return @arguments;
            }
        } elsif (defined $4 && $depth == 1) {
            push @arguments, [$start, substr($code, $start, pos($code) - 1 - $start)];
            $start = pos($code);
        }
    }
    return @arguments;
}

sub report {
    my ($file, $code, $which, @arguments) = @_;
    return unless @arguments;
    my $sentencesOnly = $which eq 'sentences';
    my @indices = $which eq 'all' || $sentencesOnly ? (0 .. $#arguments) : $which eq 'last' ? ($#arguments) : @$which;
    for my $index (@indices) {
        next if $index > $#arguments;
        my ($offset, $text) = @{$arguments[$index]};
        $text = withoutTranslatedCalls($text);
        while ($text =~ /"((?:\\.|[^"\\])*)"/g) {
            my ($literal, $at) = ($1, $offset + $-[0]);
            next unless showsWords($literal) && (!$sentencesOnly || $literal =~ /[A-Za-z] +[A-Za-z]/);
            my $line = 1 + (substr($code, 0, $at) =~ tr/\n//);
            print "$file:$line: \"$literal\"\n";
            $found = 1;
        }
    }
}

# Whether a literal holds words once its escapes and markup are left out.
sub showsWords {
    my ($literal) = @_;
    return 0 if $sameInEveryLanguage{$literal};
    $literal =~ s/\\.//g;
    $literal =~ s/<[^>]*>//g;
    return $literal =~ /[A-Za-z]/;
}

# The argument with every translating call replaced by blanks of its length.
sub withoutTranslatedCalls {
    my ($text) = @_;
    while ($text =~ /$translating/g) {
        my $start = $-[0];
        my @inner = arguments($text, pos($text) - 1);
        last unless @inner;
        my $end = $inner[-1][0] + length($inner[-1][1]) + 1;
        substr($text, $start, $end - $start) = ' ' x ($end - $start);
        pos($text) = $start;
    }
    return $text;
}
